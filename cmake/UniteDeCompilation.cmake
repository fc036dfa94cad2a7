# SPDX-License-Identifier: GPL-3.0-or-later
# Unity builds of our own: the source files of a target compiled in batches of PICTAVO_UNITE files
# (0 or 1: each file alone), each batch a file of the build folder that includes its sources by
# paths relative to itself. CMake's own unity builds write absolute paths into their batches, which
# a clone in another folder would miss in ccache; these read the same in every clone whose build
# folder lies at the same place in the checkout. A file stays alone when cmake/HorsDeLUnite.cmake
# lists it (then it may join a batch of such files that the same file draws), when it has defines or
# precompiled-header settings of its own, or when it includes its own moc output. Batches follow the
# order of the paths, so a batch holds neighbours.
set(PICTAVO_UNITE 16 CACHE STRING "Source files compiled together in one batch (0 or 1: each file alone)")
include(${CMAKE_CURRENT_LIST_DIR}/HorsDeLUnite.cmake)

# Writes one batch of `target`, unite/<target>/<nom>.cpp, and takes its files out of the target's own
# compilation.
function(pictavo_ecrire_le_lot target nom fichiers)
  set(lot ${CMAKE_CURRENT_BINARY_DIR}/unite/${target}/${nom}.cpp)
  get_filename_component(dossier_du_lot ${lot} DIRECTORY)
  set(contenu "// Made by cmake/UniteDeCompilation.cmake: one batch of ${target}.\n")
  foreach(fichier IN LISTS fichiers)
    file(RELATIVE_PATH chemin ${dossier_du_lot} ${fichier})
    string(APPEND contenu "#include \"${chemin}\"\n")
  endforeach()
  # Written only when it changes, so that a new configuration rebuilds nothing.
  file(CONFIGURE OUTPUT ${lot} CONTENT "${contenu}")
  set_source_files_properties(${fichiers} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${lot})
endfunction()

# Compiles the source files of `target` in batches. Call it in the folder that defines the target,
# after the properties of its source files are set.
function(pictavo_unite target)
  if(PICTAVO_UNITE LESS 2)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(dossier ${target} SOURCE_DIR)
  set(absolus)
  set(a_part)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dossier} NORMALIZE OUTPUT_VARIABLE absolu)
    file(RELATIVE_PATH relatif ${CMAKE_SOURCE_DIR} ${absolu})
    get_source_file_property(definitions ${absolu} COMPILE_DEFINITIONS)
    get_source_file_property(sans_entete ${absolu} SKIP_PRECOMPILE_HEADERS)
    file(STRINGS ${absolu} moc REGEX "^#include \"[^\"]*\\.moc\"")
    if(definitions OR sans_entete OR moc)
      continue()
    endif()
    if(relatif IN_LIST PICTAVO_HORS_UNITE)
      list(APPEND a_part ${relatif})
      continue()
    endif()
    list(APPEND absolus ${absolu})
  endforeach()
  list(SORT absolus)
  set(lot)
  set(numero 0)
  foreach(fichier IN LISTS absolus)
    list(APPEND lot ${fichier})
    list(LENGTH lot taille)
    if(taille EQUAL PICTAVO_UNITE)
      pictavo_ecrire_le_lot(${target} lot-${numero} "${lot}")
      math(EXPR numero "${numero} + 1")
      set(lot)
    endif()
  endforeach()
  list(LENGTH lot taille)
  if(taille GREATER 1)
    pictavo_ecrire_le_lot(${target} lot-${numero} "${lot}")
  endif()
  # The files kept out of those batches, in the batches of their own that cmake/HorsDeLUnite.cmake
  # draws among them (files that define no name in common), named a-part-<n>.
  set(numero 0)
  foreach(groupe IN LISTS PICTAVO_LOTS_A_PART)
    string(REGEX REPLACE "[ \n]+" ";" groupe "${groupe}")
    set(lot)
    foreach(relatif IN LISTS groupe)
      if(relatif IN_LIST a_part)
        list(APPEND lot ${CMAKE_SOURCE_DIR}/${relatif})
      endif()
    endforeach()
    list(LENGTH lot taille)
    if(taille GREATER 1)
      pictavo_ecrire_le_lot(${target} a-part-${numero} "${lot}")
      math(EXPR numero "${numero} + 1")
    endif()
  endforeach()
endfunction()
