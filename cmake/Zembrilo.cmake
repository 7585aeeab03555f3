# Build helpers shared by every folder: warnings, sanitizers and the one-library-per-layer rule.

function(zembrilo_warnings target)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ZEMBRILO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(ZEMBRILO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# zembrilo_layer(NAME <target> [DEPS <targets...>])
# A layer library holds every .cpp below the current folder. A layer that has no source yet is an
# interface library, so the layers above it can already name it.
# A layer sees only its own folder and those of the layers it links: its include root is a folder
# of the build tree holding one link to its source folder ("board" -> src/board), so an include of
# a layer above it is not found (tests/layering/include_directions.sh checks the sources as well).
function(zembrilo_layer)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(include_root "${CMAKE_BINARY_DIR}/layers/${ARG_NAME}")
  get_filename_component(parent "${include_root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${include_root}/${folder}" SYMBOLIC)
  if(sources)
    add_library(${ARG_NAME} STATIC ${sources})
    target_include_directories(${ARG_NAME} PUBLIC "${include_root}")
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
    if(ZEMBRILO_DEBUG_ALL)
      target_compile_definitions(${ARG_NAME} PUBLIC ZEMBRILO_DEBUG_ALL=1)
    endif()
    zembrilo_warnings(${ARG_NAME})
  else()
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE "${include_root}")
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
