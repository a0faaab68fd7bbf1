#pragma once
#include <QPainter>
#include <QPixmap>
#include <QRect>

// Off-screen drawing surface for painted controls: draw into painter() in the target's
// coordinates, then either let the destructor copy the rectangle back (copy-back on) or copy
// the finished picture yourself with copyTo() (copy-back off, the default).
class CMemoryDC {
public:
    CMemoryDC(const QRect& rect, QPainter* target);
    ~CMemoryDC();

    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    QPainter& painter() { return painter_; }
    QRect rect() const { return rect_; }

    bool copyBack() const { return copyBack_; }
    void setCopyBack(bool on) { copyBack_ = on; }

    // Copies what was drawn so far to `target` at the surface's own position.
    void copyTo(QPainter& target);
    // The picture drawn so far.
    QPixmap pixmap();

private:
    QRect rect_;
    QPainter* target_;
    QPixmap pixmap_;
    QPainter painter_;
    bool copyBack_ = false;
};
