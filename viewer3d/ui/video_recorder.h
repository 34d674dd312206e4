#pragma once
// The viewer's film recorder: frames of the view written as an AVI film (Motion JPEG, a
// codec every player reads), one frame per call.

#include <QImage>
#include <QString>

#include <memory>

namespace zov::viewer3d {

class VideoRecorder {
public:
    VideoRecorder();
    ~VideoRecorder();
    VideoRecorder(const VideoRecorder&) = delete;
    VideoRecorder& operator=(const VideoRecorder&) = delete;

    // Creates the file for frames of width x height (even sizes; odd ones lose their last
    // column or row) at `framesPerSecond`. False with the reason in error() when the file
    // or the codec cannot be made.
    bool open(const QString& fileName, int width, int height, int framesPerSecond);
    // Adds a frame, scaled to the film's size when it has another.
    bool addFrame(const QImage& frame);
    // Writes the index and closes the file; false when that failed.
    bool close();
    bool isOpen() const;
    int frames() const;
    QString error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace zov::viewer3d
