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

// Gets the first browser view of the run ready in steps, each a turn of the
// event loop of its own so that the window keeps answering: the module is
// loaded (prepareBrowserModule), the engine started, and a renderer process
// started for the view createBrowserView makes next. Calls ready on the main
// thread, unless context is gone by then; at once when it was done before.
// Failures are left for createBrowserView to report.
void prepareBrowser(QObject *context, std::function<void()> ready);

// Whether prepareBrowser has finished, so that a view is quickly made.
bool browserReady();
