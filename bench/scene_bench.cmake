# The program's scene through marionette's device, compared with OSMesa's
# llvmpipe when OSMesa is installed (libosmesa6-dev); the comparison is left
# out, never required, without it.
add_executable(scene_bench scene_bench.cpp scene_frame.cpp marionette_scene.cpp viewer_frame.cpp)
target_link_libraries(scene_bench PRIVATE shell tool_view platform_gdi CLI11::CLI11)
target_compile_definitions(scene_bench PRIVATE MARIONETTE_BIN_DIR="${MARIONETTE_BIN_DIR}")
marionette_warnings(scene_bench)
set_target_properties(scene_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

find_library(OSMESA_LIBRARY OSMesa)
find_path(OSMESA_INCLUDE_DIR GL/osmesa.h)
if(OSMESA_LIBRARY AND OSMESA_INCLUDE_DIR)
  message(STATUS "scene_bench: comparing with llvmpipe through ${OSMESA_LIBRARY}")
  target_sources(scene_bench PRIVATE llvmpipe_runs.cpp llvmpipe_scene.cpp)
  target_include_directories(scene_bench SYSTEM PRIVATE ${OSMESA_INCLUDE_DIR})
  target_link_libraries(scene_bench PRIVATE ${OSMESA_LIBRARY})
else()
  message(STATUS "scene_bench: OSMesa not found, the comparison with llvmpipe is left out")
  target_sources(scene_bench PRIVATE llvmpipe_absent.cpp)
endif()
