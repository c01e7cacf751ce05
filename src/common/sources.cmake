# sources of src/common: platform-free rules
list(APPEND PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/gbk_text.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/csv.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/file_names.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/library_entry.cpp)
