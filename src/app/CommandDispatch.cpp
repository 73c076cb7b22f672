/*
 * Dispatches menu commands by name to invokable methods on the frontmost window, the App, and the
 * App's direct children named AppCommands, in that order. Method lookups are cached per
 * meta-object, keyed by lower-case name. IsEnabled asks enablers along that chain. Run then
 * invokes handlers until one returns true or void. FrontmostScope makes Frontmost() report the
 * command's window meanwhile and restores the previous one afterwards.
 */
#include "app/CommandDispatch.h"

#include "app/App.h"

#include <QApplication>
#include <QHash>
#include <QMetaMethod>
#include <QPointer>
#include <QWidget>
#include <exception>

namespace {

// Set only while a FrontmostScope lives. QPointer turns it null if that window is destroyed.
QPointer<QWidget> runningFrontmost;

// Method indexes by lower-case method name, per class, built on first use.
const QHash<QString, int>& invokableMethods(const QMetaObject* meta)
{
    // Filled on the first lookup of each class and never cleared.
    static QHash<const QMetaObject*, QHash<QString, int>> cache;
    auto found = cache.constFind(meta);
    if (found != cache.constEnd())
        return *found;
    QHash<QString, int> methods;
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // Only argument-free methods are candidates; signals and constructors are skipped.
        if (method.parameterCount() != 0 || method.methodType() == QMetaMethod::Signal
            || method.methodType() == QMetaMethod::Constructor)
            continue;
        const QString name = QString::fromLatin1(method.name()).toLower();
        if (name.startsWith(QLatin1Char('_')))
            methods.insert(name, i); // a subclass's method comes later and wins
    }
    return *cache.insert(meta, methods);
}

int methodIndex(const QObject* object, const QString& name, const char* suffix)
{
    if (!object)
        return -1;
    // For "FilePrint" and "_action" the key is "_fileprint_action", matching the lower-cased
    // method name.
    const QString key = QLatin1Char('_') + name.toLower() + QLatin1String(suffix);
    return invokableMethods(object->metaObject()).value(key, -1);
}

// Calls a method with no arguments; its bool result, or true for void.
bool invoke(QObject* object, int index)
{
    const QMetaMethod method = object->metaObject()->method(index);
    // A method returning anything other than bool counts as having handled the command.
    if (method.returnType() == QMetaType::Bool) {
        bool result = false;
        method.invoke(object, Qt::DirectConnection, Q_RETURN_ARG(bool, result));
        return result;
    }
    method.invoke(object, Qt::DirectConnection);
    return true;
}

QList<QObject*> handlerChain(QWidget* frontmost)
{
    QList<QObject*> chain;
    if (frontmost)
        chain << frontmost->window();
    if (App::instance()) {
        chain << App::instance();
        // Helpers that carry a group of the App's commands.
        chain << App::instance()->findChildren<QObject*>(QStringLiteral("AppCommands"), Qt::FindDirectChildrenOnly);
    }
    return chain;
}

// The frontmost window, as Frontmost() reports it, for the length of one
// enabling check or command.
class FrontmostScope
{
public:
    explicit FrontmostScope(QWidget* frontmost) : m_Previous(runningFrontmost)
    {
        runningFrontmost = frontmost ? frontmost->window() : nullptr;
    }
    ~FrontmostScope() { runningFrontmost = m_Previous; }

private:
    QPointer<QWidget> m_Previous;
};

} // namespace

namespace Commands {

bool HasHandler(const QObject* object, const QString& name)
{
    return methodIndex(object, name, "_action") >= 0;
}

bool IsEnabled(QWidget* frontmost, const QString& name)
{
    FrontmostScope scope(frontmost);
    for (QObject* object : handlerChain(frontmost)) {
        const int enabler = methodIndex(object, name, "_enabled");
        // A false enabler on an earlier object disables the item even if a later object has a
        // handler.
        if (enabler >= 0 && !invoke(object, enabler))
            return false;
        // The first object with a handler decides, so an enabler on a later object is never asked.
        if (HasHandler(object, name))
            return true;
    }
    return false;
}

bool Run(QWidget* frontmost, const QString& name)
{
    if (!IsEnabled(frontmost, name))
        return false;
    FrontmostScope scope(frontmost);
    bool handled = false;
    try {
        for (QObject* object : handlerChain(frontmost)) {
            const int handler = methodIndex(object, name, "_action");
            // A handler returning false passes the command on to the next object in the chain.
            if (handler >= 0 && invoke(object, handler)) {
                handled = true;
                break;
            }
        }
    } catch (const std::exception& error) {
        // After the exception is reported, Run returns true as if the command had been handled.
        App::UnhandledException(error);
        handled = true;
    }
    return handled;
}

QWidget* Frontmost()
{
    if (runningFrontmost)
        return runningFrontmost;
    // Outside a command this falls back to the active window, which may be null.
    return QApplication::activeWindow();
}

} // namespace Commands
