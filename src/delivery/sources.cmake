# sources of src/delivery
list(APPEND WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/delivery_hooks.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/chat_delivery.cpp)
list(APPEND PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/drop_files.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/media_rules.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/picture_format.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/png_decode.cpp)
list(APPEND WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_title_window.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/media_import.cpp)
