#pragma once
// Recognises picture files and makes their list icons on a worker thread of
// its own, one file after the other, so that adding hundreds of pictures
// never freezes the window. Results arrive on the owner's (GUI) thread, in
// the order the files were queued.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include <QImage>
#include <QObject>
#include <QString>

namespace corvane::ui {

class PictureLoader : public QObject {
    Q_OBJECT
public:
    // `siteAddress` is named in the report of a picture that cannot be decoded.
    explicit PictureLoader(std::string siteAddress, QObject* parent = nullptr);
    ~PictureLoader() override;  // drops what is queued and waits for the file at hand

    // Queues a file; `ticket` comes back with its result. The report names
    // the file by `shownAs` when given, else by its path.
    void load(const QString& path, std::uint64_t ticket, const QString& shownAs = {});
    // Drops every queued file and every result not delivered yet.
    void cancel();
    bool busy() const { return outstanding_ > 0; }

signals:
    // `thumbnail` is null when the file cannot be used; `report` then says
    // why for the information window (it may be empty).
    void loaded(std::uint64_t ticket, const QString& path, const QImage& thumbnail, const QString& report);

private:
    struct Request {
        QString path;
        QString shownAs;
        std::uint64_t ticket;
        std::uint64_t generation;
    };

    void work();
    void deliver(const Request& request, const QImage& thumbnail, const QString& report);

    const std::string siteAddress_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> queue_;
    bool quitting_ = false;
    std::uint64_t generation_ = 0;  // raised by cancel; older results are dropped
    int outstanding_ = 0;           // queued or being made, counted on the owner's thread
    std::thread worker_;
};

}  // namespace corvane::ui
