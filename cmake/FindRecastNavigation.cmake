# Recast/Detour as Debian packages them (librecast-dev): headers in include/recastnavigation,
# one shared library per part, and neither a CMake config nor a pkg-config file. Defines the
# imported targets RecastNavigation::Recast, ::Detour and ::DetourCrowd.
find_path(RecastNavigation_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
find_library(RecastNavigation_Recast_LIBRARY Recast)
find_library(RecastNavigation_Detour_LIBRARY Detour)
find_library(RecastNavigation_DetourCrowd_LIBRARY DetourCrowd)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(RecastNavigation
    REQUIRED_VARS RecastNavigation_INCLUDE_DIR RecastNavigation_Recast_LIBRARY
                  RecastNavigation_Detour_LIBRARY RecastNavigation_DetourCrowd_LIBRARY)

if(RecastNavigation_FOUND)
    foreach(part Recast Detour DetourCrowd)
        if(NOT TARGET RecastNavigation::${part})
            add_library(RecastNavigation::${part} UNKNOWN IMPORTED)
            set_target_properties(RecastNavigation::${part} PROPERTIES
                IMPORTED_LOCATION "${RecastNavigation_${part}_LIBRARY}"
                INTERFACE_INCLUDE_DIRECTORIES "${RecastNavigation_INCLUDE_DIR}")
        endif()
    endforeach()
    # The crowd is built on the navigation mesh.
    set_property(TARGET RecastNavigation::DetourCrowd APPEND PROPERTY
        INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)
endif()
mark_as_advanced(RecastNavigation_INCLUDE_DIR RecastNavigation_Recast_LIBRARY
                 RecastNavigation_Detour_LIBRARY RecastNavigation_DetourCrowd_LIBRARY)
