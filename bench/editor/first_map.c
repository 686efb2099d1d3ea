/* first_map TITLE COMMAND [ARG...]
 *
 * Starts COMMAND on the current X display and waits until it maps a top-level
 * window whose name contains TITLE. Prints the milliseconds from the start of
 * the process to that moment and the process's resident memory then, in KB:
 *     ms=123.4 rss_kb=45678
 * then ends the process. Both programs a benchmark compares are measured this
 * same way, from outside. Exits 1 when no such window appears in 60 s. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static long rss_kb(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmRSS: %ld", &kb) == 1)
            break;
    fclose(f);
    return kb;
}

/* The window's name, from _NET_WM_NAME (UTF-8) or WM_NAME; empty if none. */
static void window_name(Display *dpy, Window w, char *out, size_t size)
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

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: first_map TITLE COMMAND [ARG...]\n");
        return 2;
    }
    const char *title = argv[1];
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "first_map: cannot open the display\n");
        return 2;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);

    const double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    int found = 0;
    double at = 0;
    long kb = -1;
    const int fd = ConnectionNumber(dpy);
    while (!found && now_ms() - start < 60000) {
        while (!found && XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type != MapNotify || ev.xmap.override_redirect)
                continue;
            const double when = now_ms();
            const long mem = rss_kb(pid);
            char name[1024];
            window_name(dpy, ev.xmap.window, name, sizeof name);
            if (strstr(name, title)) {
                found = 1;
                at = when;
                kb = mem;
            }
        }
        if (found)
            break;
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            fprintf(stderr, "first_map: %s ended before showing a window\n", argv[2]);
            return 1;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval tv = {0, 100000};
        select(fd + 1, &fds, NULL, NULL, &tv);
    }
    kill(pid, SIGTERM);
    for (int i = 0; i < 50 && waitpid(pid, NULL, WNOHANG) != pid; ++i)
        usleep(100000);
    if (waitpid(pid, NULL, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, NULL, 0);
    }
    XCloseDisplay(dpy);
    if (!found) {
        fprintf(stderr, "first_map: no window named like \"%s\" within 60 s\n", title);
        return 1;
    }
    printf("ms=%.1f rss_kb=%ld\n", at - start, kb);
    return 0;
}
