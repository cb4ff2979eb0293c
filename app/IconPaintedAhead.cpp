/*
 * Wraps a background painting job in an icon engine, so the icon exists before its pictures do.
 * Each drawing or size request goes through Icon(), which waits for the job once and from then on
 * answers from an ordinary QIcon.
 */
#include "app/IconPaintedAhead.h"

#include <QIconEngine>
#include <QPixmap>
#include <future>

namespace kv::app {

namespace {

class PaintedAheadEngine final : public QIconEngine {
  public:
    explicit PaintedAheadEngine(std::shared_future<std::vector<QImage>> pictures)
        : pictures_(std::move(pictures)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // Copies of the engine share one job: a shared_future can be read by each copy, where a plain
    // future gives its result away.
    QIconEngine* clone() const override { return new PaintedAheadEngine(*this); }
    QString key() const override { return QStringLiteral("PaintedAhead"); }

  private:
    const QIcon& Icon() {
        if (icon_.isNull()) {
            // The worker hands over QImage because pixmaps belong to the user-interface thread;
            // they are made here, on the asking thread.
            for (const QImage& picture : pictures_.get())
                icon_.addPixmap(QPixmap::fromImage(picture));
        }
        return icon_;
    }

    std::shared_future<std::vector<QImage>> pictures_;
    QIcon icon_;
};

}  // namespace

QIcon IconPaintedAhead(std::function<std::vector<QImage>()> paint) {
    return QIcon(new PaintedAheadEngine(std::async(std::launch::async, std::move(paint)).share()));
}

}  // namespace kv::app
