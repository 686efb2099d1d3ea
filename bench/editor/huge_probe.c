/* huge_probe TITLE cmdline|PATH COMMAND [ARG...]
 *
 * Measures, from outside and the same way for any X program, how an editor
 * copes with opening one large file. Starts COMMAND, waits for its top-level
 * window whose name contains TITLE, and then:
 *  - the file is opened either by COMMAND itself ("cmdline") or through the
 *    program's open dialog: Ctrl+O, the path PATH typed, Return;
 *  - first_ms: from the start (process start, or Return in the dialog) to the
 *    first drawing in the main window after it (or after the dialog went);
 *  - stall_ms: while the file loads, the program is asked every 10 ms for a
 *    _NET_WM_PING answer (one question at a time, handled by its event loop);
 *    the longest wait for an answer is the longest time it did not respond;
 *  - load_ms: from the start until the window stopped drawing for QUIET ms
 *    (progress shown while loading counts as drawing) and its memory stopped
 *    growing;
 *  - then a click in the middle of the window (the text), and keys, each timed from sending it until the screen settles: Ctrl+Home,
 *    a letter at the start, Ctrl+End, a letter at the end, Ctrl+Home and
 *    PageDown, a letter there, Down, Alt+F (the File menu; Escape closes it);
 *  - rss_kb / hwm_kb: the resident memory after loading and its peak;
 *  - save_ms: Ctrl+S until the screen settles;
 *  - close_ms: asking the window to close (WM_DELETE_WINDOW) until the
 *    process has ended.
 * The longest wait for a ping is also taken over the keys and the save
 * (stall_keys_ms). Prints one line of name=value pairs. Exits 1 when no such
 * window appears within 60 s. Drawing the caret blink (a line-high strip at
 * most 4 pixels wide) does not count as drawing. */
#define _GNU_SOURCE
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <ctype.h>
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
    QUIET = 250,
    PING_EVERY = 10,
    GIVE_UP = 120000
};

static Display *dpy;
static int damage_event;
static pid_t child;
static Window win;
static Window dialog;
static Atom wm_protocols, net_wm_ping, wm_delete;
/* Ping state: when the outstanding question was sent (0: none), when the last
 * one was, and the longest wait seen since the last reset. */
static double ping_sent, ping_last, ping_longest;
static unsigned long ping_serial;
static double last_draw;
static int dialog_gone;
/* A new top-level window counts as the dialog only while one is expected. */
static int want_dialog;

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static void end_child(int sig)
{
    if (child > 0)
        kill(-child, SIGKILL);
    signal(sig, SIG_DFL);
    raise(sig);
}

static int ignore_errors(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    return 0;
}

static long status_kb(const char *field)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)child);
    FILE *f = fopen(path, "r");
    long kb = -1;
    if (!f)
        return -1;
    const size_t n = strlen(field);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, field, n) == 0 && sscanf(line + n, " %ld", &kb) == 1)
            break;
    fclose(f);
    return kb;
}

static int has_name(Window w, const char *title)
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

static void watch(Window w)
{
    XWindowAttributes attrs;
    if (XGetWindowAttributes(dpy, w, &attrs) && attrs.class == InputOutput)
        XDamageCreate(dpy, w, XDamageReportRawRectangles);
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            watch(children[i]);
        if (children)
            XFree(children);
    }
}

static void send_ping(void)
{
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = win;
    ev.xclient.message_type = wm_protocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)net_wm_ping;
    ev.xclient.data.l[1] = (long)++ping_serial;
    ev.xclient.data.l[2] = (long)win;
    XSendEvent(dpy, win, False, NoEventMask, &ev);
    XFlush(dpy);
    ping_sent = ping_last = now_ms();
}

static void handle(XEvent *ev)
{
    if (ev->type == damage_event + XDamageNotify) {
        XDamageNotifyEvent *d = (XDamageNotifyEvent *)ev;
        if (d->area.width > 4)
            last_draw = now_ms();
    } else if (ev->type == MapNotify && !ev->xmap.override_redirect && win && want_dialog &&
               ev->xmap.window != win) {
        dialog = ev->xmap.window;
        watch(dialog);
        last_draw = now_ms();
    } else if (ev->type == MapNotify && ev->xmap.override_redirect && win) {
        /* A menu. */
        watch(ev->xmap.window);
        last_draw = now_ms();
    } else if (ev->type == UnmapNotify && dialog && ev->xunmap.window == dialog) {
        dialog = 0;
        dialog_gone = 1;
    } else if (ev->type == ClientMessage && ev->xclient.message_type == wm_protocols &&
               (Atom)ev->xclient.data.l[0] == net_wm_ping &&
               (unsigned long)ev->xclient.data.l[1] == ping_serial && ping_sent) {
        const double waited = now_ms() - ping_sent;
        if (waited > ping_longest)
            ping_longest = waited;
        ping_sent = 0;
    }
}

/* Handles events until `until`, asking for pings on the way. */
static void pump(double until)
{
    const int fd = ConnectionNumber(dpy);
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            handle(&ev);
        }
        const double t = now_ms();
        if (win && !ping_sent && t - ping_last >= PING_EVERY)
            send_ping();
        if (ping_sent && t - ping_sent > ping_longest)
            ping_longest = t - ping_sent;
        if (t >= until)
            return;
        double left = until - t;
        if (left > PING_EVERY)
            left = PING_EVERY;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval tv = {0, (long)(left * 1000)};
        select(fd + 1, &fds, NULL, NULL, &tv);
    }
}

/* True once the window shows more than a plain background: its menu bar
 * (a strip near the top) holds at least three colours. */
static int painted(void)
{
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(dpy, win, &attrs) || attrs.map_state != IsViewable)
        return 0;
    XImage *img = XGetImage(dpy, win, 0, 8, (unsigned)attrs.width, 8, AllPlanes, ZPixmap);
    if (!img)
        return 0;
    unsigned long seen[3];
    int n = 0;
    for (int y = 0; y < img->height && n < 3; ++y)
        for (int x = 0; x < img->width && n < 3; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            int known = 0;
            for (int i = 0; i < n; ++i)
                known |= seen[i] == p;
            if (!known)
                seen[n++] = p;
        }
    XDestroyImage(img);
    return n >= 3;
}

/* From `from` until nothing was drawn for QUIET ms: the time of the last
 * drawing after `from`, less `from` (0 when nothing was drawn at all). */
static double settle(double from)
{
    last_draw = 0;
    double quiet_from = from;
    for (;;) {
        pump(now_ms() + 5);
        if (last_draw > quiet_from)
            quiet_from = last_draw;
        /* A program that does not answer has not settled: it has not
         * drawn what it owes yet. */
        const int answering = !ping_sent || now_ms() - ping_sent < 50;
        if ((answering && now_ms() - quiet_from >= QUIET) || now_ms() - from > GIVE_UP)
            return last_draw ? last_draw - from : 0;
    }
}

static void key(KeySym sym, KeySym modifier)
{
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    const int shift = !modifier && XkbKeycodeToKeysym(dpy, code, 0, 0) != sym;
    if (shift)
        modifier = XK_Shift_L;
    if (modifier)
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, modifier), True, 0);
    XTestFakeKeyEvent(dpy, code, True, 0);
    XTestFakeKeyEvent(dpy, code, False, 0);
    if (modifier)
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, modifier), False, 0);
    XFlush(dpy);
}

/* The longest wait for a ping during the last timed key. */
static double key_stall;

static double timed_key(KeySym sym, KeySym modifier)
{
    const double before = ping_longest;
    ping_longest = 0;
    const double sent = now_ms();
    key(sym, modifier);
    const double settled = settle(sent);
    key_stall = ping_longest;
    if (before > ping_longest)
        ping_longest = before;
    return settled;
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: huge_probe TITLE cmdline|PATH COMMAND [ARG...]\n");
        return 2;
    }
    const char *title = argv[1];
    const char *open_path = strcmp(argv[2], "cmdline") == 0 ? NULL : argv[2];
    dpy = XOpenDisplay(NULL);
    int error_base, major, minor;
    if (!dpy || !XDamageQueryExtension(dpy, &damage_event, &error_base) ||
        !XTestQueryExtension(dpy, &error_base, &error_base, &major, &minor)) {
        fprintf(stderr, "huge_probe: needs a display with the DAMAGE and XTEST extensions\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    wm_protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    net_wm_ping = XInternAtom(dpy, "_NET_WM_PING", False);
    wm_delete = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    /* Ping answers are sent to the root window. */
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask | StructureNotifyMask);
    XSync(dpy, False);

    double start = now_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    setpgid(pid, pid);
    child = pid;
    signal(SIGTERM, end_child);
    signal(SIGINT, end_child);
    signal(SIGHUP, end_child);

    while (!win && now_ms() - start < 60000) {
        XEvent ev;
        while (!win && XPending(dpy)) {
            XNextEvent(dpy, &ev);
            XWindowAttributes attrs;
            /* The main window, not a splash screen of the same name. */
            if (ev.type == MapNotify && !ev.xmap.override_redirect &&
                has_name(ev.xmap.window, title) && XGetWindowAttributes(dpy, ev.xmap.window, &attrs) &&
                attrs.width >= 500)
                win = ev.xmap.window;
        }
        if (win)
            break;
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            fprintf(stderr, "huge_probe: %s ended before showing a window\n", argv[3]);
            return 1;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(dpy), &fds);
        struct timeval tv = {0, 20000};
        select(ConnectionNumber(dpy) + 1, &fds, NULL, NULL, &tv);
    }
    if (!win) {
        kill(-pid, SIGKILL);
        fprintf(stderr, "huge_probe: no window named like \"%s\" within 60 s\n", title);
        return 1;
    }
    watch(win);
    XSetInputFocus(dpy, win, RevertToParent, CurrentTime);
    XSync(dpy, False);

    double first = 0;
    if (open_path) {
        /* A window the program shows by itself at start (a start-up
         * dialog) is closed first, with Escape. */
        want_dialog = 1;
        pump(now_ms() + 2000);
        if (dialog) {
            XSetInputFocus(dpy, dialog, RevertToParent, CurrentTime);
            key(XK_Escape, 0);
            const double t = now_ms();
            while (dialog && now_ms() - t < 5000)
                pump(now_ms() + 10);
            XSetInputFocus(dpy, win, RevertToParent, CurrentTime);
        }
        settle(now_ms());
        dialog = 0;
        key(XK_o, XK_Control_L);
        const double asked = now_ms();
        while (!dialog && now_ms() - asked < 20000)
            pump(now_ms() + 10);
        if (!dialog) {
            kill(-pid, SIGKILL);
            fprintf(stderr, "huge_probe: no open dialog appeared\n");
            return 1;
        }
        settle(now_ms());
        XSetInputFocus(dpy, dialog, RevertToParent, CurrentTime);
        /* Typed as a person would: dialogs that complete names as they
         * are typed need a moment between keys. */
        for (const char *c = open_path; *c; ++c) {
            key((KeySym)(unsigned char)*c, 0);
            pump(now_ms() + 25);
        }
        settle(now_ms());
        dialog_gone = 0;
        start = now_ms();
        key(XK_Return, 0);
        /* Some dialogs take the typed path as a folder to enter first. */
        while (!dialog_gone && now_ms() - start < GIVE_UP) {
            pump(now_ms() + 10);
            if (dialog && now_ms() - start > 2000 && !dialog_gone) {
                key(XK_Return, 0);
                start = now_ms();
            }
        }
        XSetInputFocus(dpy, win, RevertToParent, CurrentTime);
    }
    /* The first drawing of the main window after `start`: from the command
     * line the window's first content, from the dialog the first drawing
     * after the dialog went. */
    ping_longest = 0;
    if (!open_path) {
        while (!painted() && now_ms() - start < GIVE_UP)
            pump(now_ms() + 10);
        last_draw = now_ms();
    } else {
        last_draw = 0;
        while (!last_draw && now_ms() - start < GIVE_UP)
            pump(now_ms() + 5);
    }
    const double drawn = last_draw;
    first = drawn - start;
    /* Still taking memory is still loading, drawn or not (a long line
     * growing off screen draws nothing). */
    double loaded = settle(drawn) + drawn - start;
    for (long before = status_kb("VmRSS:"), after;; before = after) {
        const double from = now_ms();
        const double more = settle(from);
        after = status_kb("VmRSS:");
        if (more > 0)
            loaded = from + more - start;
        if (after - before < 1024 || now_ms() - start > GIVE_UP)
            break;
        if (more == 0)
            loaded = now_ms() - start;
    }
    const double stall = ping_longest;
    const long rss = status_kb("VmRSS:"), hwm = status_kb("VmHWM:");
    /* Windows made while loading (an editor's own) are watched too. */
    watch(win);

    printf("first_ms=%.1f stall_ms=%.1f load_ms=%.1f rss_kb=%ld hwm_kb=%ld", first, stall, loaded,
           rss, hwm);
    static const struct
    {
        const char *name;
        KeySym sym, modifier;
    } keys[] = {
        {"home1", XK_Home, XK_Control_L},     {"type_start", XK_a, 0},
        {"ctrl_end", XK_End, XK_Control_L},   {"type_end", XK_b, 0},
        {"ctrl_home", XK_Home, XK_Control_L}, {"page_down", XK_Next, 0},
        {"type_page", XK_c, 0},               {"arrow", XK_Down, 0},
        {"menu", XK_f, XK_Alt_L},             {NULL, XK_Escape, 0},
        {"save", XK_s, XK_Control_L},
    };
    /* The keys go to the text: a click in the middle of the window puts the
     * focus there, wherever the dialog left it. */
    {
        XWindowAttributes attrs;
        int x = 0, y = 0;
        Window child_win;
        XGetWindowAttributes(dpy, win, &attrs);
        XTranslateCoordinates(dpy, win, DefaultRootWindow(dpy), attrs.width / 2, attrs.height / 2,
                              &x, &y, &child_win);
        XTestFakeMotionEvent(dpy, -1, x, y, 0);
        XTestFakeButtonEvent(dpy, 1, True, 0);
        XTestFakeButtonEvent(dpy, 1, False, 0);
        XFlush(dpy);
        settle(now_ms());
    }
    ping_longest = 0;
    for (size_t i = 0; i < sizeof keys / sizeof *keys; ++i) {
        if (keys[i].sym == XK_s)
            XSetInputFocus(dpy, win, RevertToParent, CurrentTime);
        const double ms = timed_key(keys[i].sym, keys[i].modifier);
        if (keys[i].name)
            printf(" %s_ms=%.1f %s_stall=%.1f", keys[i].name, ms, keys[i].name, key_stall);
    }
    printf(" stall_keys_ms=%.1f", ping_longest);
    fflush(stdout);

    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = win;
    ev.xclient.message_type = wm_protocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)wm_delete;
    ev.xclient.data.l[1] = CurrentTime;
    const double closing = now_ms();
    XSendEvent(dpy, win, False, NoEventMask, &ev);
    XFlush(dpy);
    double closed = -1;
    while (now_ms() - closing < 30000) {
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            closed = now_ms() - closing;
            break;
        }
        usleep(2000);
    }
    if (closed < 0)
        kill(-pid, SIGKILL);
    waitpid(pid, NULL, WNOHANG);

    printf(" close_ms=%.1f\n", closed);
    XCloseDisplay(dpy);
    return 0;
}
