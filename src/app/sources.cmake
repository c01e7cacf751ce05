# sources of src/app: the program and its windows (main.cpp goes into ChatDock.exe alone)
list(APPEND WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/chatdock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customer_list_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customer_list_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_list_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_view_row_paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/profile_window_contact.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quick_input_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quick_input_delivery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quick_input_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quick_input_window_follow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quick_input_window_keys.cpp)
