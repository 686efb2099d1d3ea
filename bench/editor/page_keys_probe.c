/* page_keys_probe TITLE ROUNDS COMMAND [ARG...]
 *
 * Starts COMMAND on the current X display, waits until it maps a top-level
 * window whose name contains TITLE and the screen has settled, then measures,
 * ROUNDS times each, from outside with X events:
 *   ctrl_end  Ctrl+Home first (not timed), then Ctrl+End: the milliseconds
 *             from sending the key until the last drawing it caused;
 *   menu      then Alt+F: from sending the key until the menu is drawn and
 *             the screen settled; then Escape (not timed).
 * Drawing is seen through the DAMAGE extension on the program's window and
 * on the windows it maps (menus); the screen has settled when nothing was drawn for SETTLE_MS.
 * Prints one line per kind: ctrl_end_ms=12.3 menu_ms=4.5 (medians), then ends the process. Exits 1
 * when no such window appears. */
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
    SETTLE_MS = 300
};

static Display *dpy;
static int damage_event;

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static void window_name(Window w, char *out, size_t size)
{
    out[0] = '\0';
    Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom net_name = XInternAtom(dpy, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    if (XGetWindowProperty(dpy, w, net_name, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data && count > 0) {
        snprintf(out, size, "%s", (const char *)data);
        XFree(data);
        return;
    }
    if (data)
        XFree(data);
    char *name = NULL;
    if (XFetchName(dpy, w, &name) && name) {
        snprintf(out, size, "%s", name);
        XFree(name);
    }
}

/* The mapped top-level window whose name contains title, or 0. */
static Window find_window(const char *title)
{
    Window root_ret, parent, *children = NULL;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root_ret, &parent, &children, &count))
        return 0;
    for (unsigned int i = count; i-- > 0 && !found;) {
        XWindowAttributes attrs;
        if (!XGetWindowAttributes(dpy, children[i], &attrs) || attrs.map_state != IsViewable ||
            attrs.override_redirect)
            continue;
        char name[1024];
        window_name(children[i], name, sizeof name);
        if (strstr(name, title))
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

/* Windows may go away between finding and using them (a splash screen). */
static int ignore_errors(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    return 0;
}

/* Waits for events up to `ms`; returns 1 when one is pending. */
static int wait_event(double ms)
{
    if (XPending(dpy))
        return 1;
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(ConnectionNumber(dpy), &fds);
    struct timeval tv = {(long)(ms / 1000), (long)((ms - (long)(ms / 1000) * 1000) * 1000)};
    select(ConnectionNumber(dpy) + 1, &fds, NULL, NULL, &tv);
    return XPending(dpy);
}

/* The time of the last drawing after `since`, once nothing more was drawn for
 * SETTLE_MS (or `since` itself when nothing was drawn). */
static double settle(double since)
{
    double last = since;
    double quiet_from = now_ms();
    for (;;) {
        const double left = SETTLE_MS - (now_ms() - quiet_from);
        if (left <= 0)
            return last;
        if (!wait_event(left))
            continue;
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == damage_event + XDamageNotify) {
                XDamageSubtract(dpy, ((XDamageNotifyEvent *)&ev)->damage, None, None);
                last = now_ms();
                quiet_from = last;
            } else if (ev.type == MapNotify) {
                // A new window (a menu): its drawing counts from now on.
                XDamageCreate(dpy, ev.xmap.window, XDamageReportNonEmpty);
                last = now_ms();
                quiet_from = last;
            }
        }
    }
}

static void key(KeySym sym, KeySym modifier)
{
    if (modifier)
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, modifier), True, 0);
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, sym), True, 0);
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, sym), False, 0);
    if (modifier)
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, modifier), False, 0);
    XFlush(dpy);
}

static int compare(const void *a, const void *b)
{
    const double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

static double median(double *v, int n)
{
    qsort(v, n, sizeof *v, compare);
    return n ? v[n / 2] : 0;
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: page_keys_probe TITLE ROUNDS COMMAND [ARG...]\n");
        return 2;
    }
    const char *title = argv[1];
    const int rounds = atoi(argv[2]);
    dpy = XOpenDisplay(NULL);
    int error_base, major, minor, ev_base;
    if (!dpy || !XDamageQueryExtension(dpy, &damage_event, &error_base) ||
        !XTestQueryExtension(dpy, &ev_base, &error_base, &major, &minor)) {
        fprintf(stderr, "page_keys_probe: needs an X display with DAMAGE and XTEST\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    pid_t pid = fork();
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execvp(argv[3], argv + 3);
        _exit(127);
    }

    Window win = 0;
    const double start = now_ms();
    while (!win && now_ms() - start < 60000) {
        if (!wait_event(100))
            continue;
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type != MapNotify || ev.xmap.override_redirect)
            continue;
        char name[1024];
        window_name(ev.xmap.window, name, sizeof name);
        if (strstr(name, title))
            win = ev.xmap.window;
    }
    int status = 1;
    if (win) {
        // Let the program load its file and finish drawing; the window that
        // stays is the main one.
        settle(now_ms());
        settle(now_ms());
        win = find_window(title);
        XDamageCreate(dpy, win, XDamageReportNonEmpty);
        XSetInputFocus(dpy, win, RevertToParent, CurrentTime);
        XSync(dpy, False);
        settle(now_ms());
        double *ends = calloc(rounds, sizeof *ends), *menus = calloc(rounds, sizeof *menus);
        for (int i = 0; i < rounds; ++i) {
            key(XK_Home, XK_Control_L);
            settle(now_ms());
            const double sent = now_ms();
            key(XK_End, XK_Control_L);
            ends[i] = settle(sent) - sent;
        }
        // The menus last: leaving a menu may leave the keys with the menu bar.
        for (int i = 0; i < rounds; ++i) {
            const double opened = now_ms();
            key(XK_f, XK_Alt_L);
            menus[i] = settle(opened) - opened;
            key(XK_Escape, 0);
            settle(now_ms());
        }
        printf("ctrl_end_ms=%.1f menu_ms=%.1f\n", median(ends, rounds), median(menus, rounds));
        status = 0;
    } else {
        fprintf(stderr, "page_keys_probe: no window named like \"%s\" within 60 s\n", title);
    }
    kill(pid, SIGTERM);
    for (int i = 0; i < 50 && waitpid(pid, NULL, WNOHANG) != pid; ++i)
        usleep(100000);
    if (waitpid(pid, NULL, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, NULL, 0);
    }
    XCloseDisplay(dpy);
    return status;
}
