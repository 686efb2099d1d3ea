/* key_settle TITLE WHERE KEYS COMMAND [ARG...]
 *
 * Starts COMMAND (an editor opening one file) on the current X display, waits
 * until it maps a top-level window whose name contains TITLE, then types on
 * it through XTest and watches what the X server redraws through XDamage:
 *  - one letter at once, to time the opening: from the start of the process
 *    until the window has answered that key and the screen settles;
 *  - Ctrl+Home or Ctrl+End (WHERE is "start" or "end"), then KEYS letters,
 *    one at a time, each timed from the key until the screen settles.
 * The screen has settled at the last change followed by Quiet ms without any
 * (the caret blinks far slower). Prints
 *     open_ms=812.3 keys_ms=1.2,0.9,...
 * then ends the process. Both programs a benchmark compares are measured this
 * same way, from outside. Exits 1 when no such window appears in 60 s. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum
{
    Quiet = 150,
    FirstChangeWithin = 20000
};

static int damage_event;
static pid_t child;

/* The program measured never outlives the probe. */
static void end_child(int sig)
{
    if (child > 0)
        kill(-child, SIGKILL);
    signal(sig, SIG_DFL);
    raise(sig);
}

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static int has_name(Display *dpy, Window w, const char *title)
{
    char *name = NULL;
    XTextProperty prop;
    int found = 0;
    if (XGetWMName(dpy, w, &prop) && prop.value) {
        found = strstr((const char *)prop.value, title) != NULL;
        XFree(prop.value);
    }
    if (!found && XFetchName(dpy, w, &name) && name) {
        found = strstr(name, title) != NULL;
        XFree(name);
    }
    return found;
}

/* Watches w and every window inside it that shows anything for redrawing. */
static void watch(Display *dpy, Window w)
{
    XWindowAttributes attrs;
    if (XGetWindowAttributes(dpy, w, &attrs) && attrs.class == InputOutput)
        XDamageCreate(dpy, w, XDamageReportNonEmpty);
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            watch(dpy, children[i]);
        if (children)
            XFree(children);
    }
}

/* Waits for X events until `until`; returns the time of the last redraw seen,
 * or 0. */
static double pump(Display *dpy, double until)
{
    double last = 0;
    const int fd = ConnectionNumber(dpy);
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == damage_event + XDamageNotify) {
                XDamageSubtract(dpy, ((XDamageNotifyEvent *)&ev)->damage, None, None);
                last = now_ms();
            }
        }
        const double left = until - now_ms();
        if (left <= 0)
            return last;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval tv = {(long)(left / 1000), (long)((long)left % 1000) * 1000};
        select(fd + 1, &fds, NULL, NULL, &tv);
    }
}

/* From `from` until the screen settles: the time of the last change, or -1
 * when nothing changed within FirstChangeWithin ms. */
static double settle(Display *dpy, double from)
{
    double last = 0;
    while (last == 0 && now_ms() - from < FirstChangeWithin)
        last = pump(dpy, now_ms() + 10);
    if (last == 0)
        return -1;
    for (;;) {
        const double more = pump(dpy, last + Quiet);
        if (more == 0)
            return last - from;
        last = more;
    }
}

static void key(Display *dpy, KeySym sym, int control)
{
    const KeyCode ctrl = XKeysymToKeycode(dpy, XK_Control_L);
    if (control)
        XTestFakeKeyEvent(dpy, ctrl, True, 0);
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, sym), True, 0);
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, sym), False, 0);
    if (control)
        XTestFakeKeyEvent(dpy, ctrl, False, 0);
    XFlush(dpy);
}

static void end_process(pid_t pid)
{
    kill(-pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

int main(int argc, char **argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: key_settle TITLE start|end KEYS COMMAND [ARG...]\n");
        return 2;
    }
    const char *title = argv[1];
    const int at_end = strcmp(argv[2], "end") == 0;
    const int keys = atoi(argv[3]);
    Display *dpy = XOpenDisplay(NULL);
    int error_base, major, minor;
    if (!dpy || !XDamageQueryExtension(dpy, &damage_event, &error_base) ||
        !XTestQueryExtension(dpy, &error_base, &error_base, &major, &minor)) {
        fprintf(stderr, "key_settle: needs a display with the DAMAGE and XTEST extensions\n");
        return 2;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);

    const double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    setpgid(pid, pid);
    child = pid;
    signal(SIGTERM, end_child);
    signal(SIGINT, end_child);
    signal(SIGHUP, end_child);

    Window win = 0;
    const int fd = ConnectionNumber(dpy);
    while (!win && now_ms() - start < 60000) {
        while (!win && XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && !ev.xmap.override_redirect &&
                has_name(dpy, ev.xmap.window, title))
                win = ev.xmap.window;
        }
        if (win)
            break;
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            fprintf(stderr, "key_settle: %s ended before showing a window\n", argv[4]);
            return 1;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval tv = {0, 20000};
        select(fd + 1, &fds, NULL, NULL, &tv);
    }
    if (!win) {
        end_process(pid);
        fprintf(stderr, "key_settle: no window named like \"%s\" within 60 s\n", title);
        return 1;
    }
    watch(dpy, win);
    /* No window manager gives the window the keyboard: give it. */
    XSetInputFocus(dpy, win, RevertToParent, CurrentTime);
    key(dpy, XK_a, 0);
    const double open = settle(dpy, start);

    key(dpy, at_end ? XK_End : XK_Home, 1);
    settle(dpy, now_ms());
    printf("open_ms=%.1f keys_ms=", open);
    for (int i = 0; i < keys; ++i) {
        const double from = now_ms();
        key(dpy, i % 2 ? XK_b : XK_a, 0);
        printf("%s%.2f", i ? "," : "", settle(dpy, from));
    }
    printf("\n");
    end_process(pid);
    XCloseDisplay(dpy);
    return 0;
}
