# Helpers shared by the folder CMakeLists.
#
# zan_library(NAME DIR [DEPS ...]): a static library of every .cpp file directly in DIR
#   (an interface library while DIR has none yet).
# zan_tests(DIR [DEPS ...] [ENV ...] [MAIN file]): one GoogleTest program per *_test.cpp file
#   in DIR, each registered with CTest case by case. Files named *_fixture.cpp in DIR are
#   linked into every program of the folder. MAIN replaces GoogleTest's own main().

find_package(GTest REQUIRED)
include(GoogleTest)

function(zan_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

function(zan_tests dir)
  cmake_parse_arguments(ARG "" "MAIN" "DEPS;ENV" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${dir}/*_fixture.cpp)
  get_filename_component(folder ${dir} NAME)
  foreach(test ${tests})
    get_filename_component(stem ${test} NAME_WE)
    set(target test_${folder}_${stem})
    add_executable(${target} ${test} ${helpers})
    if(ARG_MAIN)
      target_sources(${target} PRIVATE ${ARG_MAIN})
      target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
    else()
      target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "${ARG_ENV}")
  endforeach()
endfunction()
