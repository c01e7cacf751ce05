# sources of src/common
list(APPEND PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/gbk_text.cpp)
list(APPEND WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/app_dir.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_pump.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_convert.cpp)
