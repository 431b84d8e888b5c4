/* Counts the different pictures a window shows: grabs it from the X server
   as fast as the server hands it over for the given seconds, and counts the
   grabs that differ from the one before. A grab takes a few milliseconds,
   far less than a refresh, so no picture shown for a refresh is missed.
   Prints "changes N grabs M seconds S". Usage: picture_changes WINDOW-ID SECONDS */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: picture_changes WINDOW-ID SECONDS\n");
        return 2;
    }
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "picture_changes: no display\n");
        return 1;
    }
    Window w = (Window)strtoul(argv[1], NULL, 0);
    double seconds = atof(argv[2]);
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.width <= 0 || a.height <= 0) {
        fprintf(stderr, "picture_changes: no window %s\n", argv[1]);
        return 1;
    }
    size_t size = 0;
    char *before = NULL;
    long changes = 0, grabs = 0;
    double start = now(), end = start + seconds;
    while (now() < end) {
        XImage *image = XGetImage(d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
        if (!image) {
            fprintf(stderr, "picture_changes: the window could not be read\n");
            return 1;
        }
        size_t bytes = (size_t)image->bytes_per_line * (size_t)image->height;
        if (before && bytes == size && memcmp(before, image->data, bytes) != 0) {
            changes++;
        }
        if (bytes != size) {
            free(before);
            before = malloc(bytes);
            size = bytes;
        }
        memcpy(before, image->data, bytes);
        grabs++;
        XDestroyImage(image);
    }
    printf("changes %ld grabs %ld seconds %.2f\n", changes, grabs, now() - start);
    free(before);
    XCloseDisplay(d);
    return 0;
}
