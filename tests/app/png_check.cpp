// Checks a screenshot from the outside: right size, and not one flat colour.
//   png_check FILE WIDTH HEIGHT [MIN_PERCENT_OFF_BACKGROUND]
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT [MIN_PERCENT]\n");
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        std::fprintf(stderr, "png_check: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    // RGBA32 means four bytes per pixel whatever the file held, which the steps of x * 4 and the
    // four-byte comparisons below rely on.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    double minPercent = argc > 4 ? std::atof(argv[4]) : 1.0;
    // Past this test, width * height is also the true pixel count, so the percentage can use it.
    if (image->w != width || image->h != height) {
        std::fprintf(stderr, "png_check: %s is %dx%d, expected %dx%d\n", argv[1], image->w,
                     image->h, width, height);
        SDL_FreeSurface(image);
        return 1;
    }
    // The background is taken as the top-left pixel's colour.
    auto* pixels = static_cast<const unsigned char*>(image->pixels);
    unsigned char background[4];
    std::memcpy(background, pixels, 4);
    long differing = 0;
    for (int y = 0; y < image->h; ++y) {
        // A row may be padded, so rows are stepped by pitch and not by w * 4.
        const unsigned char* row = pixels + static_cast<long>(y) * image->pitch;
        for (int x = 0; x < image->w; ++x) {
            // The match is exact: one step in a single channel, alpha included, counts as
            // different.
            if (std::memcmp(row + x * 4, background, 4) != 0) ++differing;
        }
    }
    // For example, 500 differing pixels in a 200 x 100 image give 2.5, which passes the default
    // minimum of 1.0; a flat image gives 0 and fails it.
    double percent = 100.0 * static_cast<double>(differing) / (static_cast<double>(width) * height);
    SDL_FreeSurface(image);
    std::printf("png_check: %.2f%% of the pixels differ from the background\n", percent);
    return percent >= minPercent ? 0 : 1;
}
