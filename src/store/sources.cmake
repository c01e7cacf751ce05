# sources of src/store
list(APPEND PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/statements.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/pending_edits.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/profile_fields.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/customer_rows.cpp)
list(APPEND WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile_store.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/profile_export.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/team_profiles.cpp)
