# sources of src/tracking
list(APPEND PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/title_key.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/messengers.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/dock_rules.cpp)
list(APPEND WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/chat_tracker.cpp)
