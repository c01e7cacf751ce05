# System DLLs that ChatDock calls only on a user's action (a file dialog, a deletion to the recycle
# bin, decoding a picture, the legacy database) or for the team store are loaded at their first
# call instead of at start-up. A program that never uses them does not carry them all day: Wine's
# secur32 alone brings Kerberos and its libraries along, comdlg32 the print spooler.
#
# chatdock_delay_loaded(<name>) makes the target `delayed_<name>`: linked before the ordinary
# import library `<name>`, every function of <name>.dll the program calls goes through it.

function(chatdock_delay_loaded name)
  set(target delayed_${name})
  if(MSVC)
    add_library(${target} INTERFACE)
    target_link_options(${target} INTERFACE "/DELAYLOAD:${name}.dll")
    target_link_libraries(${target} INTERFACE delayimp)
    return()
  endif()

  # The toolchain's own folders first: a native MinGW's CMake does not search them by itself.
  find_library(import_library_${name} NAMES ${name} HINTS ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES} REQUIRED)
  set(import_library "${import_library_${name}}")
  set(out_dir "${CMAKE_BINARY_DIR}/delay-load")
  set(def_file "${out_dir}/${name}.def")
  set(delay_library "${out_dir}/lib${name}_delayed.a")
  set(thunks_file "${out_dir}/${name}-thunks.rsp")
  file(MAKE_DIRECTORY "${out_dir}")

  # The functions of the toolchain's import library: each has a thunk ("T _Name@N") beside its
  # import address ("I __imp__Name@N"); data exports have no thunk and cannot be delay-loaded.
  execute_process(COMMAND "${CMAKE_NM}" -g --defined-only "${import_library}"
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE nm_failed)
  if(nm_failed)
    message(FATAL_ERROR "${CMAKE_NM} could not read ${import_library}")
  endif()
  string(REGEX MATCHALL "I __imp__[^\r\n]+" imported "${symbols}")
  set(definitions "LIBRARY ${name}.dll\nEXPORTS\n")
  set(thunks "")
  foreach(entry IN LISTS imported)
    string(SUBSTRING "${entry}" 9 -1 function)
    string(FIND "${symbols}" " T _${function}\n" thunk)
    if(NOT thunk EQUAL -1)
      string(APPEND definitions "${function}\n")
      string(APPEND thunks "-u _${function}\n")
    endif()
  endforeach()
  file(WRITE "${def_file}.new" "${definitions}")
  file(COPY_FILE "${def_file}.new" "${def_file}" ONLY_IF_DIFFERENT)
  file(REMOVE "${def_file}.new")
  # GNU ld drops an import member's code when the program calls only through its "__imp_" address,
  # as dllimport declarations do; a delay-load member's code is the stub that address starts at,
  # so every stub is kept by asking for it.
  file(WRITE "${thunks_file}" "${thunks}")

  if(NOT EXISTS "${delay_library}" OR "${def_file}" IS_NEWER_THAN "${delay_library}")
    # --kill-at: the DLL's own names carry no "@N"; the program's calls still do.
    execute_process(COMMAND "${CMAKE_DLLTOOL}" --kill-at --input-def "${def_file}" --dllname ${name}.dll
                            --output-delaylib "${delay_library}"
                    RESULT_VARIABLE dlltool_failed)
    if(dlltool_failed)
      message(FATAL_ERROR "${CMAKE_DLLTOOL} could not make ${delay_library}")
    endif()
  endif()
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${delay_library}"
                                             INTERFACE_LINK_OPTIONS "LINKER:@${thunks_file}")
endfunction()
