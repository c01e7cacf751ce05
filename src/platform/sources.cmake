# sources of src/platform
list(APPEND PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/hash_text.cpp)
list(APPEND HOST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/hash_portable.cpp)
list(APPEND WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/hash_win.cpp)
list(APPEND WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/windows_query.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/capture.cpp)
list(APPEND WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/database_sqlite.cpp)
list(APPEND WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/clipboard.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/picture.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/keyboard.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp)
list(APPEND WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/database.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/database_ado.cpp)
