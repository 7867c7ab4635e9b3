/* The window library's public interface: worlds, views, their hints and strings, the
   event records, and the operations of the native backend. Plain C records and free
   functions, so any caller can use it without knowing how it is built. */
#ifndef VEXO_WINLIB_H
#define VEXO_WINLIB_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque to callers; only pointers cross the interface. */
typedef struct WinlibWorld WinlibWorld;
typedef struct WinlibView WinlibView;

/* A native window handle (HWND) as the library passes it around. */
typedef void* WinlibNativeView;

/* 0 is success and every other value is an error. */
typedef int32_t WinlibStatus;
enum {
  WINLIB_SUCCESS = 0,
  /* Returned by winlibRealize on a realized view, by winlibUnrealize on an unrealized one, and by
     show modes that could not activate the window. */
  WINLIB_FAILURE = 1,
  WINLIB_UNKNOWN_ERROR = 2,
  WINLIB_BAD_BACKEND = 3,
  WINLIB_BAD_CONFIGURATION = 4,
  WINLIB_BAD_PARAMETER = 5,
  /* Returned by winlibHide while the world is exposing. */
  WINLIB_BAD_CALL = 6,
  WINLIB_BACKEND_FAILED = 7,
  /* winlibRealize could not register the world's window class, e.g. because the class name string
     is empty. */
  WINLIB_REGISTRATION_FAILED = 8,
  /* The stub backend could not create the window or get its device context. */
  WINLIB_REALIZE_FAILED = 9,
  /* SetPixelFormat refused the chosen format. */
  WINLIB_SET_FORMAT_FAILED = 10,
  WINLIB_CREATE_CONTEXT_FAILED = 11,
  WINLIB_UNSUPPORTED = 12,
  WINLIB_NO_MEMORY = 13
};

typedef uint32_t WinlibWorldType;
/* A program world makes the process DPI aware when it is created; a module world leaves the
   process as it is. */
enum { WINLIB_PROGRAM = 0, WINLIB_MODULE = 1 };

/* Stored in the first field of every event record. */
typedef uint32_t WinlibEventKind;
enum {
  /* The kind of a zeroed record, which is also what the window procedure dispatches for messages
     it handles without an event. */
  WINLIB_NOTHING = 0,
  /* Dispatched at the end of winlibRealize. UNREALIZE comes first in winlibUnrealize, while the
     window still exists. */
  WINLIB_REALIZE = 1,
  WINLIB_UNREALIZE = 2,
  WINLIB_CONFIGURE = 3,
  WINLIB_UPDATE = 4,
  WINLIB_EXPOSE = 5,
  /* Comes from WM_CLOSE, which is posted back to the queue first, and from WM_QUIT. */
  WINLIB_CLOSE = 6,
  WINLIB_FOCUS_IN = 7,
  WINLIB_FOCUS_OUT = 8,
  WINLIB_KEY_PRESS = 9,
  WINLIB_KEY_RELEASE = 10,
  /* One event per complete character; a lone surrogate yields U+FFFD. */
  WINLIB_TEXT = 11,
  WINLIB_POINTER_IN = 12,
  WINLIB_POINTER_OUT = 13,
  WINLIB_BUTTON_PRESS = 14,
  WINLIB_BUTTON_RELEASE = 15,
  /* Follows POINTER_IN on the first move inside the window. */
  WINLIB_MOTION = 16,
  WINLIB_SCROLL = 17,
  WINLIB_CLIENT = 18,
  WINLIB_TIMER = 19,
  /* Sent around move, size and menu loops. */
  WINLIB_LOOP_ENTER = 20,
  WINLIB_LOOP_LEAVE = 21,
  WINLIB_DATA_OFFER = 22,
  WINLIB_DATA = 23
};

/* Event flag: made from a native message that another thread sent. */
enum { WINLIB_IS_SEND_EVENT = 1 };

/* View hint indexes. */
enum {
  /* Drawing-context parameters: stored for a drawing backend, never -1. */
  WINLIB_CONTEXT_HINT_0 = 0,
  WINLIB_CONTEXT_HINT_1 = 1,
  WINLIB_CONTEXT_HINT_2 = 2,
  WINLIB_CONTEXT_HINT_3 = 3,
  WINLIB_CONTEXT_HINT_4 = 4,
  /* Values of -1 become 8 at realize. Red, green and blue sum to the pixel format's colour bits;
     alpha is not included. */
  WINLIB_RED_BITS = 5,
  WINLIB_GREEN_BITS = 6,
  WINLIB_BLUE_BITS = 7,
  WINLIB_ALPHA_BITS = 8,
  /* Used as set, with no -1 default. */
  WINLIB_DEPTH_BITS = 9,
  WINLIB_STENCIL_BITS = 10,
  /* Stored only; nothing here interprets 11, 12 and 14. */
  WINLIB_STORED_HINT_11 = 11,
  WINLIB_STORED_HINT_12 = 12,
  /* A nonzero value asks for a double-buffered pixel format. */
  WINLIB_DOUBLE_BUFFER = 13,
  WINLIB_STORED_HINT_14 = 14,
  /* A nonzero value gives a thick frame and a maximise box. */
  WINLIB_RESIZABLE = 15,
  /* A nonzero value drops WM_KEYDOWN auto-repeats. */
  WINLIB_IGNORE_KEY_REPEAT = 16,
  /* Overwritten on every realize with the display's current rate, or 0 if it is unknown. */
  WINLIB_REFRESH_RATE = 17,
  /* WINLIB_VIEW_TYPE_DIALOG gives a dialog frame; other values give a popup with a minimise box. */
  WINLIB_VIEW_TYPE = 18,
  /* A nonzero value asks DWM for a dark frame at realize. */
  WINLIB_DARK_FRAME = 19,
  /* Only exactly 1 turns file drops on; any other value turns them off. */
  WINLIB_ACCEPT_DROPS = 20,
  WINLIB_NUM_VIEW_HINTS = 21
};

/* The view type that gives a dialog frame. */
enum { WINLIB_VIEW_TYPE_DIALOG = 2 };

/* Position hint indexes. */
enum { WINLIB_DEFAULT_POSITION = 0, WINLIB_CURRENT_POSITION = 1, WINLIB_NUM_POSITION_HINTS = 2 };

/* Size hint indexes; aspect ratios are stored as width : height. */
enum {
  /* The size used at realize when there is no earlier configure to reopen at. */
  WINLIB_DEFAULT_SIZE = 0,
  WINLIB_CURRENT_SIZE = 1,
  WINLIB_MIN_SIZE = 2,
  WINLIB_MAX_SIZE = 3,
  WINLIB_FIXED_ASPECT = 4,
  WINLIB_MIN_ASPECT = 5,
  WINLIB_MAX_ASPECT = 6,
  WINLIB_NUM_SIZE_HINTS = 7
};

/* View style flags. Tall and wide together mean maximised. */
enum {
  /* Follows the WM_SHOWWINDOW flag. */
  WINLIB_VIEW_MAPPED = 1,
  WINLIB_VIEW_MODAL = 2,
  /* Set while the window is minimised. */
  WINLIB_VIEW_HIDDEN = 16,
  WINLIB_VIEW_TALL = 32,
  WINLIB_VIEW_WIDE = 64,
  /* Fullscreen also drops the caption from the window style. */
  WINLIB_VIEW_FULLSCREEN = 128,
  /* Set between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE. */
  WINLIB_VIEW_RESIZING = 256,
  WINLIB_VIEW_DEMANDING = 512
};

/* Modifier state bits. */
enum {
  WINLIB_MOD_SHIFT = 1,
  WINLIB_MOD_CTRL = 2,
  WINLIB_MOD_ALT = 4,
  WINLIB_MOD_SUPER = 8,
  WINLIB_MOD_NUM_LOCK = 16,
  WINLIB_MOD_SCROLL_LOCK = 32,
  WINLIB_MOD_CAPS_LOCK = 64
};

/* Keys that are not characters; characters are their Unicode code points. */
enum {
  /* These keep their ASCII character values. */
  WINLIB_KEY_BACKSPACE = 8,
  WINLIB_KEY_TAB = 9,
  WINLIB_KEY_ENTER = 13,
  WINLIB_KEY_ESCAPE = 27,
  WINLIB_KEY_SPACE = 32,
  WINLIB_KEY_DELETE = 127,
  /* Private-use codes from U+E000, apart from ordinary characters. F1 to F12 span twelve codes,
     0xE000 to 0xE00B. */
  WINLIB_KEY_F1 = 0xE000,
  WINLIB_KEY_F12 = 0xE00B,
  WINLIB_KEY_PAGE_UP = 0xE031,
  WINLIB_KEY_PAGE_DOWN = 0xE032,
  WINLIB_KEY_END = 0xE033,
  WINLIB_KEY_HOME = 0xE034,
  WINLIB_KEY_LEFT = 0xE035,
  WINLIB_KEY_UP = 0xE036,
  WINLIB_KEY_RIGHT = 0xE037,
  WINLIB_KEY_DOWN = 0xE038,
  WINLIB_KEY_PRINT_SCREEN = 0xE041,
  WINLIB_KEY_INSERT = 0xE042,
  WINLIB_KEY_PAUSE = 0xE043,
  WINLIB_KEY_NUM_LOCK = 0xE045,
  WINLIB_KEY_SCROLL_LOCK = 0xE046,
  WINLIB_KEY_CAPS_LOCK = 0xE047,
  WINLIB_KEY_SHIFT_L = 0xE051,
  WINLIB_KEY_SHIFT_R = 0xE052,
  WINLIB_KEY_CTRL_L = 0xE053,
  WINLIB_KEY_CTRL_R = 0xE054,
  WINLIB_KEY_ALT_L = 0xE055,
  WINLIB_KEY_ALT_R = 0xE056,
  WINLIB_KEY_SUPER_L = 0xE057,
  WINLIB_KEY_SUPER_R = 0xE058,
  /* The keypad digits span ten codes, 0xE060 to 0xE069. */
  WINLIB_KEY_PAD_0 = 0xE060,
  WINLIB_KEY_PAD_9 = 0xE069,
  WINLIB_KEY_PAD_ENTER = 0xE070,
  WINLIB_KEY_PAD_PAGE_UP = 0xE071,
  WINLIB_KEY_PAD_PAGE_DOWN = 0xE072,
  WINLIB_KEY_PAD_END = 0xE073,
  WINLIB_KEY_PAD_HOME = 0xE074,
  WINLIB_KEY_PAD_LEFT = 0xE075,
  WINLIB_KEY_PAD_UP = 0xE076,
  WINLIB_KEY_PAD_RIGHT = 0xE077,
  WINLIB_KEY_PAD_DOWN = 0xE078,
  WINLIB_KEY_PAD_CLEAR = 0xE09D,
  WINLIB_KEY_PAD_INSERT = 0xE09E,
  WINLIB_KEY_PAD_DELETE = 0xE09F,
  WINLIB_KEY_PAD_MULTIPLY = 0xE0AA,
  WINLIB_KEY_PAD_ADD = 0xE0AB,
  WINLIB_KEY_PAD_SEPARATOR = 0xE0AC,
  WINLIB_KEY_PAD_SUBTRACT = 0xE0AD,
  WINLIB_KEY_PAD_DECIMAL = 0xE0AE,
  WINLIB_KEY_PAD_DIVIDE = 0xE0AF
};

/* Positive wheel deltas give UP or RIGHT; zero and negative deltas give DOWN or LEFT. */
enum { WINLIB_SCROLL_UP = 0, WINLIB_SCROLL_DOWN = 1, WINLIB_SCROLL_LEFT = 2, WINLIB_SCROLL_RIGHT = 3 };

enum { WINLIB_CLIPBOARD_GENERAL = 0, WINLIB_CLIPBOARD_DRAG = 1 };

/* PASSIVE shows without activating. RAISE activates and succeeds only if the window became active,
   and FORCE_RAISE asks to become the foreground window. */
enum { WINLIB_SHOW_PASSIVE = 0, WINLIB_SHOW_RAISE = 1, WINLIB_SHOW_FORCE_RAISE = 2 };

enum {
  WINLIB_CURSOR_ARROW = 0,
  WINLIB_CURSOR_CARET = 1,
  WINLIB_CURSOR_CROSSHAIR = 2,
  WINLIB_CURSOR_HAND = 3,
  WINLIB_CURSOR_NO = 4,
  WINLIB_CURSOR_LEFT_RIGHT = 5,
  WINLIB_CURSOR_UP_DOWN = 6,
  WINLIB_CURSOR_UP_LEFT_DOWN_RIGHT = 7,
  WINLIB_CURSOR_UP_RIGHT_DOWN_LEFT = 8,
  WINLIB_CURSOR_ALL_SCROLL = 9
};

/* Position hints use -32768 or 32767 on either axis to mean unset. */
typedef struct {
  int16_t x;
  int16_t y;
} WinlibPoint;

/* Unsigned 16 bits, so a size beyond 65535 cannot be held. */
typedef struct {
  uint16_t width;
  uint16_t height;
} WinlibArea;

/* Doubles, used for an accepted offer's region. */
typedef struct {
  double x;
  double y;
  double width;
  double height;
} WinlibRect;

/* Every record starts with kind and flags, so any.flags can be set on any event. */
typedef struct {
  uint32_t kind;
  uint32_t flags;
} WinlibAnyEvent;

typedef struct {
  uint32_t kind;
  uint32_t flags;
  /* The client area's position: within the parent for an embedded view, on the screen for a
     top-level one. */
  int16_t x;
  int16_t y;
  uint16_t width;
  uint16_t height;
  uint32_t style;
} WinlibConfigureEvent;

typedef struct {
  uint32_t kind;
  uint32_t flags;
  /* The update rectangle in client coordinates. */
  int16_t x;
  int16_t y;
  uint16_t width;
  uint16_t height;
} WinlibExposeEvent;

typedef struct {
  uint32_t kind;
  uint32_t flags;
  double time;
  double x;
  double y;
  double xRoot;
  double yRoot;
  uint32_t state;
  uint32_t keycode;
  uint32_t key;
} WinlibKeyEvent;

typedef struct {
  uint32_t kind;
  uint32_t flags;
  double time;
  double x;
  double y;
  double xRoot;
  double yRoot;
  uint32_t state;
  uint32_t keycode;
  uint32_t key;
  /* Both key and character hold the code point. */
  uint32_t character;
  /* Up to four UTF-8 bytes followed by zeros, so it reads as a C string. */
  char string[8];
} WinlibTextEvent;

typedef struct {
  uint32_t kind;
  uint32_t flags;
  double time;
  double x;
  double y;
  double xRoot;
  double yRoot;
  uint32_t state;
  /* Always 0 from the window procedure. */
  uint32_t mode;
} WinlibCrossingEvent;

typedef struct {
  uint32_t kind;
  uint32_t flags;
  double time;
  double x;
  double y;
  double xRoot;
  double yRoot;
  uint32_t state;
  /* 0 is left, 1 right, 2 middle, and 3 and 4 the X buttons. */
  uint32_t button;
} WinlibButtonEvent;

/* Its first eight fields set the layout that crossing, button and scroll records must match, and a
   static_assert checks this. */
typedef struct {
  uint32_t kind;
  uint32_t flags;
  /* Message time. x and y are in the client area, xRoot and yRoot on the screen. */
  double time;
  double x;
  double y;
  double xRoot;
  double yRoot;
  uint32_t state;
} WinlibMotionEvent;

typedef struct {
  uint32_t kind;
  uint32_t flags;
  double time;
  double x;
  double y;
  double xRoot;
  double yRoot;
  uint32_t state;
  /* Wheel deltas in notches of 120 native units; each event sets only one of dx and dy. */
  uint32_t direction;
  double dx;
  double dy;
} WinlibScrollEvent;

typedef struct {
  uint32_t kind;
  uint32_t flags;
  /* The wParam and lParam of the client message. */
  uint64_t data1;
  uint64_t data2;
} WinlibClientEvent;

typedef struct {
  uint32_t kind;
  uint32_t flags;
  /* The native timer id minus the library's base. */
  uint64_t id;
} WinlibTimerEvent;

typedef struct {
  uint32_t kind;
  uint32_t flags;
  double time;
  double x;
  double y;
  uint32_t clipboard;
} WinlibDataOfferEvent;

typedef struct {
  uint32_t kind;
  uint32_t flags;
  double time;
  double x;
  double y;
  uint32_t clipboard;
  uint32_t typeIndex;
} WinlibDataEvent;

/* kind overlays the first field of every member. */
typedef union {
  uint32_t kind;
  WinlibAnyEvent any;
  WinlibConfigureEvent configure;
  WinlibExposeEvent expose;
  WinlibKeyEvent key;
  WinlibTextEvent text;
  WinlibCrossingEvent crossing;
  WinlibButtonEvent button;
  WinlibMotionEvent motion;
  WinlibScrollEvent scroll;
  WinlibClientEvent client;
  WinlibTimerEvent timer;
  WinlibDataOfferEvent offer;
  WinlibDataEvent data;
} WinlibEvent;

/* A native message exactly as the window procedure received it. */
typedef struct {
  uint32_t message;
  /* wParam is widened to 64 bits, and lParam keeps its sign. */
  uint64_t wParam;
  int64_t lParam;
} WinlibNativeMessage;

typedef WinlibStatus (*WinlibEventFunc)(WinlibView* view, const WinlibEvent* event);
/* Nonzero: the message is handled and the library does nothing further with it. */
typedef int32_t (*WinlibNativeEventFunc)(WinlibView* view, const WinlibNativeMessage* message);

/* The drawing backend. enter and leave get the expose event, or null outside drawing. */
typedef struct {
  /* Must create the native window; winlibRealize calls it first. */
  WinlibStatus (*configure)(WinlibView* view);
  /* Optional; called after configure succeeds. */
  WinlibStatus (*create)(WinlibView* view);
  /* Called by winlibUnrealize after UNREALIZE is dispatched and before the window is destroyed. */
  WinlibStatus (*destroy)(WinlibView* view);
  WinlibStatus (*enter)(WinlibView* view, const WinlibExposeEvent* expose);
  WinlibStatus (*leave)(WinlibView* view, const WinlibExposeEvent* expose);
  /* The stub backend returns null. */
  void* (*getContext)(WinlibView* view);
} WinlibBackend;

/* Worlds. */
WinlibWorld* winlibNewWorld(WinlibWorldType type, uint32_t flags);
void winlibFreeWorld(WinlibWorld* world);
void winlibSetWorldHandle(WinlibWorld* world, void* handle);
void* winlibGetWorldHandle(const WinlibWorld* world);
WinlibStatus winlibSetWorldString(WinlibWorld* world, uint32_t index, const char* text);
const char* winlibGetWorldString(const WinlibWorld* world, uint32_t index);
void* winlibGetNativeWorld(const WinlibWorld* world);
double winlibGetTime(const WinlibWorld* world);

/* Views. */
WinlibView* winlibNewView(WinlibWorld* world);
void winlibFreeView(WinlibView* view);
WinlibWorld* winlibGetWorld(const WinlibView* view);
void winlibSetHandle(WinlibView* view, void* handle);
void* winlibGetHandle(const WinlibView* view);
WinlibStatus winlibSetBackend(WinlibView* view, const WinlibBackend* backend);
const WinlibBackend* winlibGetBackend(const WinlibView* view);
WinlibStatus winlibSetEventFunc(WinlibView* view, WinlibEventFunc eventFunc);
WinlibStatus winlibSetNativeEventFunc(WinlibView* view, WinlibNativeEventFunc nativeFunc);
WinlibStatus winlibSetViewHint(WinlibView* view, uint32_t index, int32_t value);
int32_t winlibGetViewHint(const WinlibView* view, uint32_t index);
WinlibStatus winlibSetViewString(WinlibView* view, uint32_t index, const char* text);
const char* winlibGetViewString(const WinlibView* view, uint32_t index);
WinlibStatus winlibSetPositionHint(WinlibView* view, uint32_t index, int32_t x, int32_t y);
WinlibPoint winlibGetPositionHint(const WinlibView* view, uint32_t index);
WinlibStatus winlibSetSizeHint(WinlibView* view, uint32_t index, int32_t width, int32_t height);
WinlibArea winlibGetSizeHint(const WinlibView* view, uint32_t index);
WinlibStatus winlibSetParent(WinlibView* view, WinlibNativeView parent);
WinlibNativeView winlibGetParent(const WinlibView* view);
WinlibNativeView winlibGetTransientParent(const WinlibView* view);
uint32_t winlibGetViewStyle(const WinlibView* view);
void* winlibGetContext(WinlibView* view);

/* Events. */
WinlibStatus winlibDispatchEvent(WinlibView* view, const WinlibEvent* event);
/* Dispatches a kind that has no fields (realize, unrealize, update, loop enter and leave). */
WinlibStatus winlibDispatchSimpleEvent(WinlibView* view, WinlibEventKind kind);
const char* winlibStrerror(WinlibStatus status);
/* Decodes one UTF-8 sequence of at most `length` bytes; `used` gets the bytes consumed. */
uint32_t winlibDecodeUtf8(const char* text, size_t length, size_t* used);

/* The native backend. */
WinlibStatus winlibRealize(WinlibView* view);
/* Gives WINLIB_FAILURE when the view is not realized; otherwise the result follows DestroyWindow. */
WinlibStatus winlibUnrealize(WinlibView* view);
/* Realizes an unrealized view first. */
WinlibStatus winlibShow(WinlibView* view, uint32_t mode);
WinlibStatus winlibHide(WinlibView* view);
WinlibStatus winlibGrabFocus(WinlibView* view);
/* False when the view has no window. */
bool winlibHasFocus(const WinlibView* view);
WinlibStatus winlibSetViewStyle(WinlibView* view, uint32_t flags);
WinlibStatus winlibStartTimer(WinlibView* view, uintptr_t id, double seconds);
WinlibStatus winlibStopTimer(WinlibView* view, uintptr_t id);
WinlibStatus winlibSendEvent(WinlibView* view, const WinlibEvent* event);
WinlibStatus winlibUpdate(WinlibWorld* world, double timeout);
WinlibStatus winlibObscureView(WinlibView* view);
WinlibStatus winlibObscureRegion(WinlibView* view, int32_t x, int32_t y, int32_t width, int32_t height);
WinlibNativeView winlibGetNativeView(const WinlibView* view);
double winlibGetScaleFactor(const WinlibView* view);
/* Refused for embedded views; before realize the owner is only stored. */
WinlibStatus winlibSetTransientParent(WinlibView* view, WinlibNativeView owner);
uint32_t winlibGetNumClipboardTypes(const WinlibView* view, uint32_t clipboard);
const char* winlibGetClipboardType(const WinlibView* view, uint32_t clipboard, uint32_t index);
WinlibStatus winlibAcceptOffer(WinlibView* view, const WinlibDataOfferEvent* offer, uint32_t typeIndex,
                               WinlibRect region);
const void* winlibGetClipboard(WinlibView* view, uint32_t clipboard, uint32_t typeIndex, size_t* length);
WinlibStatus winlibSetClipboard(WinlibView* view, uint32_t clipboard, const char* type, const void* data,
                                size_t length);
WinlibStatus winlibSetCursor(WinlibView* view, uint32_t index);
/* A backend whose configure makes a window with a pixel format and whose context is always null. */
const WinlibBackend* winlibStubBackend(void);

#ifdef __cplusplus
}
#endif

#endif
