// The resampler's module: OpenCV's resize behind one C entry point, so that
// the program can load it with dlopen when it first needs it.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

// method 0: bilinear; 1: area averaging. Returns 1 when done.
extern "C" __attribute__((visibility("default"))) int kv_resample(
    const unsigned char* from, int fromWidth, int fromHeight, int fromBytesPerLine,
    unsigned char* to, int toWidth, int toHeight, int toBytesPerLine, int channels, int method) {
    if (channels < 1 || channels > 4) return 0;
    try {
        const int type = CV_MAKETYPE(CV_8U, channels);
        const cv::Mat source(fromHeight, fromWidth, type, const_cast<unsigned char*>(from),
                             static_cast<size_t>(fromBytesPerLine));
        cv::Mat target(toHeight, toWidth, type, to, static_cast<size_t>(toBytesPerLine));
        cv::resize(source, target, target.size(), 0, 0,
                   method == 0 ? cv::INTER_LINEAR : cv::INTER_AREA);
    } catch (const cv::Exception&) {
        return 0;
    }
    return 1;
}
