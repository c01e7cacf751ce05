# sources of src/platform: the byte formats it reads and writes are platform-free; the rest calls Windows
list(APPEND PORTABLE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/dialog_filter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drop_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hash_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/png_decode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/region_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/team_address.cpp)
list(APPEND WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/app_dir.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database_ado.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database_sqlite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/date_time.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hash_win.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keyboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_pump.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replacing_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/team_link.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_convert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_kit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_query.cpp)
