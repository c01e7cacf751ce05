# sources of src/library
list(APPEND PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/listing_rules.cpp)
list(APPEND PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/search_rules.cpp)
