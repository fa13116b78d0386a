# Installs the build BUILD into a fresh prefix and runs the installed game
# from another working folder: it must find the content installed under
# PREFIX/share/stuntline (the source tree is not looked at by an installed
# game, so a wrong install layout fails here).
#   cmake -DBUILD=<build dir> -DVERSION=<version> -P install_run.cmake
if(DEFINED ENV{TMPDIR})
  set(tmp "$ENV{TMPDIR}")
else()
  set(tmp "/tmp")
endif()
string(RANDOM LENGTH 10 tag)
set(prefix "${tmp}/sl-install-${tag}")
set(work "${tmp}/sl-install-work-${tag}")

macro(fail why)
  file(REMOVE_RECURSE "${prefix}" "${work}")
  message(FATAL_ERROR "${why}")
endmacro()

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}): ${out}${err}")
endif()
foreach(f bin/stuntline share/stuntline/scenes/index.json share/stuntline/scenes/MainMenu.json
          share/stuntline/settings/app.json share/applications/stuntline.desktop
          share/icons/hicolor/scalable/apps/stuntline.svg)
  if(NOT EXISTS "${prefix}/${f}")
    fail("the install has no ${f}")
  endif()
endforeach()

file(MAKE_DIRECTORY "${work}")
set(ENV{SDL_AUDIODRIVER} dummy)

execute_process(COMMAND "${prefix}/bin/stuntline" --version WORKING_DIRECTORY "${work}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "stuntline ${VERSION}\n")
  fail("--version answered '${out}' (exit ${rc}, ${err}), expected 'stuntline ${VERSION}'")
endif()

# The installed content is the one read: a version changed there is the one told.
file(READ "${prefix}/share/stuntline/settings/app.json" app)
string(JSON app SET "${app}" version "\"${VERSION}-installed\"")
file(WRITE "${prefix}/share/stuntline/settings/app.json" "${app}")
execute_process(COMMAND "${prefix}/bin/stuntline" --version WORKING_DIRECTORY "${work}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT out STREQUAL "stuntline ${VERSION}-installed\n")
  fail("the installed game did not read its installed content: --version answered '${out}'")
endif()

# Five headless frames on the menu, the profile in the working folder.
execute_process(COMMAND "${prefix}/bin/stuntline" --headless --frames 5 --profile "${work}/profile"
                WORKING_DIRECTORY "${work}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("the installed game's headless run failed (${rc}): ${out}${err}")
endif()
file(WRITE "${work}/script.txt" "frames 5\nscene\nquit\n")
execute_process(COMMAND "${prefix}/bin/stuntline" --headless --profile "${work}/profile" --script script.txt
                WORKING_DIRECTORY "${work}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"name\":\"MainMenu\"")
  fail("the installed game did not open the menu (${rc}): ${out}${err}")
endif()

file(REMOVE_RECURSE "${prefix}" "${work}")
message(STATUS "installed into ${prefix}; the game ran from ${work}")
