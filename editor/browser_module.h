#pragma once

class BrowserView;
class QWidget;

// Creates a web browser widget. The web engine is a module of its own, loaded
// on the first call: a program that never previews never maps it.
// Throws PagelornError when the module cannot be loaded.
BrowserView *createBrowserView(QWidget *parent);

// A live view over the same module (see BrowserViewFactory::createLive).
BrowserView *createLiveBrowserView(QWidget *parent);
