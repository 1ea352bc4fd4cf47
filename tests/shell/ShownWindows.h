#pragma once
// Counts the windows shown while it lives: child windows of the workspace and dialogs,
// modal ones too. ModalCloser closes each modal dialog shortly after it opens.

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

struct ShownWindows : QObject
{
    int count = 0;
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w))
                ++count;
        }
        return false;
    }
};

struct ModalCloser
{
    QTimer timer;
    ModalCloser()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        timer.start();
    }
};
