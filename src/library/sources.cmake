# sources of src/library
list(APPEND PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/library_folders.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/library_rows.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/library_search.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/listing_rules.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/pinyin_match.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/search_rules.cpp)
list(APPEND WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/entry_files.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/library_listing.cpp)
