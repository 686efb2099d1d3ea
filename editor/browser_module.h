#pragma once

#include <functional>

class BrowserView;
class QObject;
class QWidget;

// Creates a web browser widget. The web engine is a module of its own, loaded
// on the first call: a program that never previews never maps it.
// Throws PagelornError when the module cannot be loaded.
BrowserView *createBrowserView(QWidget *parent);

// A live view over the same module (see BrowserViewFactory::createLive).
BrowserView *createLiveBrowserView(QWidget *parent);

// Loading the module the first time takes most of a second: the OpenGL driver
// and some 150 MB of libraries are mapped and relocated. This does that on a
// worker thread and then calls ready on the main thread, unless context is
// gone by then; at once when it was done before. Failures are left for
// createBrowserView to report.
void prepareBrowserModule(QObject *context, std::function<void()> ready);

// Whether the module is loaded already, so that a view is quickly made.
bool browserModuleLoaded();

// Starts the web engine itself, which only the main thread may do and which
// is the longest step left once the module is loaded: a caller can give the
// event loop a turn between this and creating the first view.
void startBrowserEngine();
