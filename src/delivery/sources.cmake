# sources of src/delivery
list(APPEND PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_rules.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/reply_placeholders.cpp)
list(APPEND WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/chat_delivery.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/media_import.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/media_title_window.cpp)
