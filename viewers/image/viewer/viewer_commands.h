// The viewer's command codes: WM_USER's wParam, posted by the control table's buttons and tabs,
// the information popup (261 on a double tap) and the cartoon view's pointer handling (36).
#pragma once

namespace pictora {

enum ViewerCommand : int {
    VCMD_HOME = 0,
    VCMD_EXIT = 1,
    VCMD_NEXT = 2,
    VCMD_PREV = 3,
    VCMD_ZOOM_IN = 4,
    VCMD_ZOOM_OUT = 5,
    VCMD_FIT_MENU = 6,
    VCMD_FIT_WIDTH = 7,
    VCMD_FIT_HEIGHT = 8,
    VCMD_ROTATE_MENU = 9,
    VCMD_ROTATE_RIGHT = 10,
    VCMD_ROTATE_LEFT = 11,
    VCMD_UP = 12,
    VCMD_DOWN = 13,
    VCMD_FOLDER = 16,
    VCMD_DELETE = 17,
    VCMD_ENTER = 18,
    VCMD_FASTER = 19,
    VCMD_SLOWER = 20,
    VCMD_PLAY = 21,
    VCMD_RESET = 24,
    VCMD_INFO_SHOW = 25,
    VCMD_INFO_HIDE = 26,
    VCMD_INFO_PAGE_PREV = 27,
    VCMD_INFO_PAGE_NEXT = 28,
    VCMD_TAB_PICTURES = 29,
    VCMD_TAB_THUMBNAIL = 30,
    VCMD_TAB_FILES = 31,
    VCMD_TAB_SLIDESHOW = 32,
    VCMD_TAB_SETTINGS = 33,
    VCMD_TAB_CARTOON = 34,
    VCMD_TV_OUT = 35,
    VCMD_3D = 36,
    VCMD_OPEN_PICTURE = 261,
};

}  // namespace pictora
