# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when two headers of one folder define a type of the same name at file scope, or one names a
# namespace as another names a type: both would link into one program, and the one-definition rule
# would let either's members and layout be used for the other without a word from the compiler or
# the linker. Called by CTest with SOURCES (the
# src/ folder, then the tests/ folder); names the type and its two headers.
file(GLOB_RECURSE entetes RELATIVE "${SOURCES}" "${SOURCES}/*.h")
set(fautes)
foreach(entete IN LISTS entetes)
  file(STRINGS "${SOURCES}/${entete}" definitions REGEX "^(class|struct) [A-Za-z_][A-Za-z0-9_]*( final)?( *:[^:].*| *\\{.*)?$")
  foreach(definition IN LISTS definitions)
    if(definition MATCHES ";$")
      continue() # a declaration only
    endif()
    string(REGEX REPLACE "^(class|struct) ([A-Za-z_][A-Za-z0-9_]*).*" "\\2" nom "${definition}")
    if(DEFINED type_${nom} AND NOT type_${nom} STREQUAL entete)
      list(APPEND fautes "${nom}: ${type_${nom}} and ${entete}")
    endif()
    set(type_${nom} "${entete}")
  endforeach()
  # A namespace may open in many headers, but not under the name of a type.
  file(STRINGS "${SOURCES}/${entete}" espaces REGEX "^namespace [A-Za-z_][A-Za-z0-9_]* *\\{")
  foreach(espace IN LISTS espaces)
    string(REGEX REPLACE "^namespace ([A-Za-z_][A-Za-z0-9_]*).*" "\\1" nom "${espace}")
    list(APPEND espaces_de_noms "${nom}|${entete}")
  endforeach()
endforeach()
foreach(espace IN LISTS espaces_de_noms)
  string(REPLACE "|" ";" espace "${espace}")
  list(GET espace 0 nom)
  list(GET espace 1 entete)
  if(DEFINED type_${nom})
    list(APPEND fautes "${nom}: a type in ${type_${nom}} and a namespace in ${entete}")
  endif()
endforeach()
if(fautes)
  list(JOIN fautes "\n  " texte)
  message(FATAL_ERROR "Types defined twice at file scope:\n  ${texte}")
endif()
