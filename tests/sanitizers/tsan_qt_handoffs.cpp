// Linked into the test binaries of the ThreadSanitizer build only.
//
// The distribution's Qt is not built with ThreadSanitizer, and its locks wait on futexes that
// the sanitizer cannot see. So it does not know that a task handed to a thread pool, or a call
// posted to another thread's event loop, comes after what the sending thread did before, and
// it would report every such hand-over as a race between our own code on both sides. This
// file tells it the order that Qt's locks make at the hand-overs our code uses, by standing
// in for the Qt functions that our binaries call at those points (each calls Qt's own):
//
// - a QtConcurrent task: what the starting thread did before the task was queued
//   (QFutureInterfaceBase::reportStarted) comes before the task runs (isCanceled, the first
//   thing a task asks on the pool's thread);
// - a task's end: what it did before it reported its end (reportFinished, reportException)
//   comes before whoever then looks at its future (isFinished, waitForFinished, dropping the
//   last reference);
// - a call posted with QMetaObject::invokeMethod (how a result and a continuation travel to
//   the GUI thread): the post comes before the calls that the receiving object is then given
//   on its own thread, and before the application drops a call still waiting as it ends;
//   and the call comes before its callable is destroyed, which happens on the posting
//   thread when that one lets go of it last.
//
// This file itself is built without the sanitizer: it reads Qt's objects only to name the
// hand-over, before the order is known. Only these edges are added; no report is hidden. A race across a hand-over (the sending
// thread still changing what it handed over) is still reported.

#define QFUTURE_TEST  // makes QFutureInterfaceBase::d, the state its copies share, readable
#include <QCoreApplication>
#include <QEvent>
#include <QFutureInterfaceBase>
#include <QObject>

#include <sanitizer/tsan_interface.h>

#include <dlfcn.h>

namespace {

// Qt's own function that the one defined here stands in for.
template <class Function>
Function qt_function(const char* symbol) {
    void* found = dlvsym(RTLD_NEXT, symbol, "Qt_6");
    if (!found)
        found = dlsym(RTLD_NEXT, symbol);
    if (!found)
        qFatal("tsan_qt_handoffs: %s not found in Qt", symbol);
    return reinterpret_cast<Function>(found);
}

// One future, whichever copy of its interface is at hand.
void* shared_state(const QFutureInterfaceBase* future) {
    return future->d;
}

void release(const QFutureInterfaceBase* future) {
    if (void* state = shared_state(future))
        __tsan_release(state);
}

void acquire(const QFutureInterfaceBase* future) {
    if (void* state = shared_state(future))
        __tsan_acquire(state);
}

// The calls posted to an object come before what it is given on its thread afterwards.
class posted_call_order : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::MetaCall)
            __tsan_acquire(receiver);
        return false;
    }
};

// Calls still waiting when the application ends are dropped undelivered as it goes: the
// posts came before that too.
void order_undelivered_calls() {
    __tsan_acquire(QCoreApplication::instance());
}

void install_posted_call_order() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new posted_call_order(app));
    qAddPostRoutine(order_undelivered_calls);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(install_posted_call_order)

// The suppressions and options of cmake/sanitize.cmake, whoever starts the binary.
extern "C" const char* __tsan_default_options() {
    return STAFF_TSAN_OPTIONS;
}

void QFutureInterfaceBase::reportStarted() {
    static auto real = qt_function<void (*)(QFutureInterfaceBase*)>("_ZN20QFutureInterfaceBase13reportStartedEv");
    release(this);
    real(this);
}

bool QFutureInterfaceBase::isCanceled() const {
    static auto real = qt_function<bool (*)(const QFutureInterfaceBase*)>("_ZNK20QFutureInterfaceBase10isCanceledEv");
    acquire(this);
    return real(this);
}

void QFutureInterfaceBase::reportFinished() {
    static auto real = qt_function<void (*)(QFutureInterfaceBase*)>("_ZN20QFutureInterfaceBase14reportFinishedEv");
    release(this);
    real(this);
}

void QFutureInterfaceBase::reportException(std::exception_ptr e) {
    static auto real = qt_function<void (*)(QFutureInterfaceBase*, std::exception_ptr)>(
        "_ZN20QFutureInterfaceBase15reportExceptionENSt15__exception_ptr13exception_ptrE");
    release(this);
    real(this, std::move(e));
}

void QFutureInterfaceBase::reportException(const QException& e) {
    static auto real = qt_function<void (*)(QFutureInterfaceBase*, const QException&)>(
        "_ZN20QFutureInterfaceBase15reportExceptionERK10QException");
    release(this);
    real(this, e);
}

bool QFutureInterfaceBase::isFinished() const {
    static auto real = qt_function<bool (*)(const QFutureInterfaceBase*)>("_ZNK20QFutureInterfaceBase10isFinishedEv");
    const bool finished = real(this);
    acquire(this);
    return finished;
}

void QFutureInterfaceBase::waitForFinished() {
    static auto real = qt_function<void (*)(QFutureInterfaceBase*)>("_ZN20QFutureInterfaceBase15waitForFinishedEv");
    real(this);
    acquire(this);
}

bool QFutureInterfaceBase::derefT() const noexcept {
    static auto real = qt_function<bool (*)(const QFutureInterfaceBase*)>("_ZNK20QFutureInterfaceBase6derefTEv");
    acquire(this);  // the last reference frees what the task left in the future
    return real(this);
}

namespace {

// A posted callable as Qt holds it, wrapped so that its call comes before its destruction.
// Qt counts the references to it in atomics the sanitizer cannot see: the receiving thread
// calls it and lets go of its reference, and when the posting thread lets go last, the
// callable (our code, with what it captured) is destroyed there, after the call read it.
class ordered_slot : public QtPrivate::QSlotObjectBase {
public:
    explicit ordered_slot(QtPrivate::QSlotObjectBase* inner) : QSlotObjectBase(&impl), inner_(inner) {}

private:
    static void impl(int which, QSlotObjectBase* base, QObject* receiver, void** args, bool* ret) {
        auto* self = static_cast<ordered_slot*>(base);
        switch (which) {
        case Destroy:
            __tsan_acquire(self);
            self->inner_->destroyIfLastRef();
            delete self;
            break;
        case Call:
            self->inner_->call(receiver, args);
            __tsan_release(self);
            break;
        case Compare:
            *ret = self->inner_->compare(args);
            break;
        }
    }

    QtPrivate::QSlotObjectBase* inner_;
};

}  // namespace

bool QMetaObject::invokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type,
                                   void* ret) {
    static auto real = qt_function<bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*)>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    // Made before the post is released: the receiving thread may be the one to destroy it.
    auto* ordered = new ordered_slot(slot);
    __tsan_release(object);
    return real(object, ordered, type, ret);
}
