# sources of src/platform
list(APPEND PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/hash_text.cpp)
list(APPEND HOST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/hash_portable.cpp)
list(APPEND WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/hash_win.cpp)
