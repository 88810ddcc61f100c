# The whole launcher but its front end.
add_library(orlint_shell STATIC main.cpp run.cpp setup.cpp)
target_link_libraries(orlint_shell PUBLIC orlint_application orlint_commands)
orlint_embed(orlint_shell app_icon "${PROJECT_SOURCE_DIR}/packaging/icons/icon.png")

if(ORLINT_DEV_ORIGIN STREQUAL "")
  # Build settings come from the environment, which no build tool watches. So the script is asked
  # on every build, and leaves its output untouched while nothing that goes into it has changed.
  set(asset_table "${PROJECT_BINARY_DIR}/ui.assets")
  add_custom_target(orlint_front_end
    COMMAND "${PROJECT_SOURCE_DIR}/node_modules/.bin/node" scripts/lib/build-front-end.ts "${PROJECT_BINARY_DIR}"
    BYPRODUCTS "${asset_table}"
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    COMMENT "Checking the front end"
    VERBATIM)
else()
  # The development server serves the page, so none is built in.
  set(asset_table "${PROJECT_BINARY_DIR}/no-page.assets")
  file(CONFIGURE OUTPUT "${asset_table}" CONTENT "[]\n")
endif()

add_executable(orlint-launcher WIN32 front_end.cpp)
target_link_libraries(orlint-launcher PRIVATE orlint_shell)
target_compile_definitions(orlint-launcher PRIVATE "ORLINT_DEV_SERVER=\"${ORLINT_DEV_ORIGIN}\"")
orlint_embed(orlint-launcher asset_table "${asset_table}")
