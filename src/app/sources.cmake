# sources of src/app
list(APPEND WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile_window.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/profile_panel.cpp)
