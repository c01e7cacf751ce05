# sources of src/library
list(APPEND PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/listing_rules.cpp)
list(APPEND PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/search_rules.cpp)
list(APPEND PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/library_folders.cpp)
list(APPEND WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/library_listing.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/quick_input_window.cpp)
