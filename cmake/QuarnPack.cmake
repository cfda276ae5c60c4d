# quarn_pack(<target> OUTPUT <archive> PASSWORD <ARCHIVE|LEVEL|NONE>
#            [FOLDER <folder>...] [FILES <path> <element name> ...] [DEPENDS <targets or files>...])
#
# Packs an archive at build time with pakt-tool. PASSWORD picks the build's
# ArchivePassword or LevelPassword (or none); only that word appears in the
# command, the tool takes the password from the settings it was built with,
# and since the tool is a dependency a changed password repacks the archive.
# A FOLDER is packed with element names relative to it; FILES name each file.
# The archive is repacked when a packed file, the set of files in a FOLDER,
# an element name, the tool or one of DEPENDS changes. Folders are listed when
# CMake configures, so files generated during the build go through FILES
# (with their generating targets in DEPENDS).
function(quarn_pack target)
  cmake_parse_arguments(ARG "" "OUTPUT;PASSWORD" "FOLDER;FILES;DEPENDS" ${ARGN})
  if(NOT ARG_OUTPUT)
    message(FATAL_ERROR "quarn_pack(${target}): OUTPUT is required")
  endif()
  if(ARG_PASSWORD STREQUAL "ARCHIVE" OR ARG_PASSWORD STREQUAL "LEVEL")
    string(TOLOWER "${ARG_PASSWORD}" _which)
    set(_password --build-password ${_which})
  elseif(ARG_PASSWORD STREQUAL "NONE")
    set(_password "")
  else()
    message(FATAL_ERROR "quarn_pack(${target}): PASSWORD must be ARCHIVE, LEVEL or NONE")
  endif()
  list(LENGTH ARG_FILES _count)
  math(EXPR _odd "${_count} % 2")
  if(_odd)
    message(FATAL_ERROR "quarn_pack(${target}): FILES takes pairs of path and element name")
  endif()

  set(_manifest_text "")
  set(_inputs "")
  set(_folders "")
  if(_count GREATER 0)
    math(EXPR _last "${_count} - 1")
    foreach(_i RANGE 0 ${_last} 2)
      math(EXPR _j "${_i} + 1")
      list(GET ARG_FILES ${_i} _file)
      list(GET ARG_FILES ${_j} _name)
      get_filename_component(_file "${_file}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      string(APPEND _manifest_text "${_name}\t${_file}\n")
      list(APPEND _inputs "${_file}")
    endforeach()
  endif()
  foreach(_folder ${ARG_FOLDER})
    get_filename_component(_folder "${_folder}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND _folders "${_folder}")
    file(GLOB_RECURSE _found LIST_DIRECTORIES false CONFIGURE_DEPENDS "${_folder}/*")
    list(SORT _found)
    list(APPEND _inputs ${_found})
    # The listing, as comments, makes an added or removed file change the
    # manifest and so repack.
    foreach(_file ${_found})
      string(APPEND _manifest_text "# ${_file}\n")
    endforeach()
  endforeach()

  # Written only when its text changes, so an unchanged set of inputs keeps the archive.
  set(_manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  file(GENERATE OUTPUT ${_manifest} CONTENT "${_manifest_text}")

  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND pakt-tool create --force ${_password} --manifest ${_manifest} ${ARG_OUTPUT} ${_folders}
    DEPENDS pakt-tool ${_manifest} ${_inputs} ${ARG_DEPENDS}
    COMMENT "Packing ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT})
endfunction()
