# Source files kept out of the unity build's batches, by path from the top of the tree: each
# defines a name in an anonymous namespace, or a macro, that a neighbour in its batch defines
# too. They compile on their own, as without a unity build.
set(ZORVEL_UNITY_SKIP
    accesspoint/pages/AccessControlRules.cpp
    accesspoint/pages/ChannelPlan.cpp
    accesspoint/pages/MacTablePage.cpp
    accesspoint/pages/VxPropSheet.cpp
    platform/controls/common/ListViewScroll.cpp
    platform/controls/common/ToolHitTracker.cpp
    platform/display/TraySource.cpp
    platform/display/x11/X11Input.cpp
    platform/framework/MenuObject.cpp
    platform/framework/ResourceApi.cpp
    platform/system/FileDialogModel.cpp
    platform/system/FileDialogWindow.cpp
    platform/system/NetworkApi.cpp
    platform/system/PortalFileChooser.cpp
    platform/system/PortalRequest.cpp
    platform/system/SystemExports.cpp
    platform/system/WinsockApi.cpp
    platform/user/MessageQueue.cpp
    platform/user/MouseRouter.cpp
    station/features/PageAdvanceDlg.cpp
    station/features/PageCCXConfigDlg.cpp
    station/features/PageWPSRuns.cpp
    station/features/PageWPSStatus.cpp
    station/profiles/Page8021XDlg.cpp
    station/profiles/PageSystemConfigDlg.cpp
    station/profiles/SecurityEditorDlg.cpp
    station/survey/LinkStatusMeters.cpp
    station/survey/PageGeneralDlg.cpp
    station/survey/PageSiteSurveyRows.cpp
    station/survey/PageSiteSurveyState.cpp
    wlan/sim/Channels.cpp
    wlan/sim/WorldLink.cpp
    wlan/sim/WorldSoftAp.cpp
)

function(_zorvel_unity_skip)
    _zorvel_collect_targets(${CMAKE_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(sources ${target} SOURCES)
        get_target_property(dir ${target} SOURCE_DIR)
        if(NOT sources)
            continue()
        endif()
        foreach(source IN LISTS sources)
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE absolute)
            cmake_path(RELATIVE_PATH absolute BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE path)
            if(path IN_LIST ZORVEL_UNITY_SKIP)
                set_source_files_properties(${absolute} TARGET_DIRECTORY ${target}
                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
            endif()
        endforeach()
    endforeach()
endfunction()
if(ZORVEL_UNITY_BUILD)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _zorvel_unity_skip)
endif()
