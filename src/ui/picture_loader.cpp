/*
 * Recognises queued files and makes their thumbnails on one worker thread, started lazily, and
 * posts each result back to this object's thread. Each request carries the generation that was
 * current when it was queued. cancel raises the generation, so deliver drops results of older
 * requests even when the worker had already posted them.
 */
#include "ui/picture_loader.h"

#include "engine/picture_list.h"
#include "support/thread.h"

namespace corvane::ui {

PictureLoader::PictureLoader(std::string siteAddress, QObject* parent)
    : QObject(parent), siteAddress_(std::move(siteAddress)) {}

PictureLoader::~PictureLoader() {
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void PictureLoader::load(const QString& path, std::uint64_t ticket, const QString& shownAs) {
    Request request{path, shownAs, ticket, 0};
    {
        std::lock_guard lock(mutex_);
        request.generation = generation_;
        queue_.push_back(request);
    }
    ++outstanding_;
    // The worker starts on the first load and then serves every later one.
    if (!worker_.joinable()) {
        Result<std::thread> worker = start_thread([this] { work(); });
        // When the thread cannot start, the queue is emptied and this request is answered later,
        // through the event loop, like any file that cannot be read.
        if (!worker) {
            // Without a worker the picture is refused with the reason, as one that cannot be read.
            {
                std::lock_guard lock(mutex_);
                queue_.clear();
            }
            const QString report = QString::fromStdString(worker.message());
            QMetaObject::invokeMethod(
                this, [this, request, report] { deliver(request, QImage(), report); }, Qt::QueuedConnection);
            return;
        }
        worker_ = std::move(worker).value();
    }
    wake_.notify_one();
}

void PictureLoader::cancel() {
    std::lock_guard lock(mutex_);
    queue_.clear();
    ++generation_;
    outstanding_ = 0;
}

void PictureLoader::work() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            // Quitting wins over a non-empty queue, so the destructor waits only for the file at
            // hand.
            wake_.wait(lock, [this] { return quitting_ || !queue_.empty(); });
            if (quitting_) return;
            request = queue_.front();
            queue_.pop_front();
        }
        Result<Thumbnail> admitted = admit_picture(request.path.toStdString(), Admission::WithThumbnail, siteAddress_,
                                                   request.shownAs.toStdString());
        QImage thumbnail;
        QString report;
        if (admitted) {
            // The row stride is width × 4 bytes for RGBA. copy() gives the image its own pixels,
            // since the wrapped buffer ends with `admitted`.
            thumbnail = QImage(admitted->rgba.data(), admitted->width, admitted->height, admitted->width * 4,
                               QImage::Format_RGBA8888)
                            .copy();
        } else {
            report = QString::fromStdString(admitted.message());
        }
        QMetaObject::invokeMethod(
            this, [this, request, thumbnail, report] { deliver(request, thumbnail, report); }, Qt::QueuedConnection);
    }
}

void PictureLoader::deliver(const Request& request, const QImage& thumbnail, const QString& report) {
    {
        std::lock_guard lock(mutex_);
        // Runs on the owner's thread; a result from before the last cancel is dropped without
        // touching the count.
        if (request.generation != generation_) return;
    }
    --outstanding_;
    emit loaded(request.ticket, request.path, thumbnail, report);
}

}  // namespace corvane::ui
