# sources of src/store
list(APPEND PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/statements.cpp)
list(APPEND WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile_store.cpp)
