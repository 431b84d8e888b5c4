/* Pictures for the end-to-end tests.
     picture grab WINDOW-ID OUT.png   an X window's contents as a PNG
     picture same SMALL.png LARGE.png SCALE
   "same" passes when LARGE is SMALL scaled up by SCALE: every SCALE x SCALE
   block of one colour, the colour of SMALL's pixel. Scaling must change
   nothing else, so no other difference is allowed. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Turns a window into a packed RGB buffer and saves it as a PNG, or checks that one PNG is an
   exact whole-number enlargement of another. Both commands work on the same buffer layout: rows
   without padding, so the pixel at x, y starts at byte (y * width + x) * 3. grab fills one from
   the X server and hands it to writePng; same fills two through readPng and compares them. The
   exit status carries the verdict: 0 for success, 1 for a failure or a difference, 2 for bad
   arguments. */
typedef struct {
    int width, height;
    unsigned char *rgb; /* 3 bytes a pixel, row after row */
} Picture;

static int writePng(const char *path, const Picture *p)
{
    FILE *f = fopen(path, "wb");
    if (!f) {
        return 0;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    /* libpng reports errors by jumping back to this setjmp, so a failure in a png call below ends
       in this branch. Testing info first keeps png_jmpbuf away from a null png. */
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return 0;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)p->width, (png_uint_32)p->height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < p->height; y++) {
        png_write_row(png, p->rgb + (size_t)y * p->width * 3);
    }
    png_write_end(png, NULL);
    png_destroy_write_struct(&png, &info);
    /* Buffered bytes may reach the disk only at fclose, so its result decides whether the picture
       counts as written. */
    return fclose(f) == 0;
}

/* Any PNG, as 8-bit RGB without alpha. */
static int readPng(const char *path, Picture *p)
{
    FILE *f = fopen(path, "rb");
    if (!f) {
        return 0;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    /* Cleared before setjmp, because the error branch frees it and can be entered before malloc
       has run. */
    p->rgb = NULL;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, NULL);
        fclose(f);
        free(p->rgb);
        p->rgb = NULL;
        return 0;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    /* Palette, grey, 16-bit and alpha images all come out as three 8-bit samples a pixel. The
       requests must precede png_read_update_info, and the 3 bytes a pixel allocated below depend
       on them. */
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    p->width = (int)png_get_image_width(png, info);
    p->height = (int)png_get_image_height(png, info);
    p->rgb = malloc((size_t)p->width * p->height * 3);
    if (!p->rgb) {
        /* Does not return: it jumps to the setjmp branch, which cleans up and reports failure. */
        png_error(png, "out of memory");
    }
    for (int y = 0; y < p->height; y++) {
        png_read_row(png, p->rgb + (size_t)y * p->width * 3, NULL);
    }
    png_destroy_read_struct(&png, &info, NULL);
    fclose(f);
    return 1;
}

static int grab(const char *id, const char *out)
{
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "picture: no display\n");
        return 1;
    }
    /* Base 0 accepts the id in decimal or, with 0x, in hexadecimal. */
    Window w = (Window)strtoul(id, NULL, 0);
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) {
        fprintf(stderr, "picture: no window %s\n", id);
        return 1;
    }
    XImage *image = XGetImage(d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (!image) {
        fprintf(stderr, "picture: the window could not be read\n");
        return 1;
    }
    Picture p = {a.width, a.height, malloc((size_t)a.width * a.height * 3)};
    for (int y = 0; y < p.height; y++) {
        for (int x = 0; x < p.width; x++) {
            unsigned long v = XGetPixel(image, x, y);
            unsigned char *o = p.rgb + ((size_t)y * p.width + x) * 3;
            /* Keeps one channel and shifts out the zero bits below its mask: with mask 0xff0000,
               0x123456 becomes 0x120000 and then 0x12. */
            o[0] = (unsigned char)((v & image->red_mask) >> __builtin_ctzl(image->red_mask));
            o[1] = (unsigned char)((v & image->green_mask) >> __builtin_ctzl(image->green_mask));
            o[2] = (unsigned char)((v & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
        }
    }
    XDestroyImage(image);
    XCloseDisplay(d);
    int written = writePng(out, &p);
    free(p.rgb);
    if (!written) {
        fprintf(stderr, "picture: could not write %s\n", out);
        return 1;
    }
    return 0;
}

static int same(const char *smallPath, const char *largePath, int scale)
{
    Picture small, large;
    if (!readPng(smallPath, &small) || !readPng(largePath, &large)) {
        fprintf(stderr, "picture: could not read the pictures\n");
        return 1;
    }
    /* Equal sizes here also keep x / scale and y / scale inside the small picture in the loop
       below. */
    if (large.width != small.width * scale || large.height != small.height * scale) {
        printf("%dx%d is not %dx%d times %d\n", large.width, large.height, small.width, small.height, scale);
        return 1;
    }
    long differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < large.height; y++) {
        for (int x = 0; x < large.width; x++) {
            const unsigned char *l = large.rgb + ((size_t)y * large.width + x) * 3;
            /* Integer division sends a whole block to one source pixel: at scale 3, columns 3, 4
               and 5 all read small column 1. */
            const unsigned char *s = small.rgb + ((size_t)(y / scale) * small.width + x / scale) * 3;
            if (memcmp(l, s, 3) != 0) {
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    }
    free(small.rgb);
    free(large.rgb);
    if (differing) {
        printf("%ld pixels differ, the first at %d,%d\n", differing, firstX, firstY);
        return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 4 && strcmp(argv[1], "grab") == 0) {
        return grab(argv[2], argv[3]);
    }
    /* atoi yields 0 for text that is no number, so this also keeps a zero divisor out of same. */
    if (argc == 5 && strcmp(argv[1], "same") == 0 && atoi(argv[4]) >= 1) {
        return same(argv[2], argv[3], atoi(argv[4]));
    }
    fprintf(stderr, "usage: picture grab WINDOW-ID OUT.png | picture same SMALL.png LARGE.png SCALE\n");
    return 2;
}
