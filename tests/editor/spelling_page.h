#pragma once

#include <QByteArray>

namespace {

// The same misspelt words in the text, alt and title, where they count, and
// in tag and attribute names, other values, addresses, comments, scripts and
// style sheets, where they do not.
const QByteArray Page = R"(<!DOCTYPE html>
<html lang="en-US">
<head><title>Speling test</title>
<style type="text/css">
p.mistaek { color: red } /* speling */
</style>
<script type="text/javascript">
var mistaek = "speling"; // mistaek
</script>
</head>
<body>
<!-- mistaek speling
     mistaek -->
<p class="speling">A mistaek here, &nbsp;fine h2o.</p>
<img src="speling/mistaek.gif" alt="a speling error"
  title="Mistaek title">
<a href="http://speling.example/mistaek">www.speling.org</a>
<speling mistaek="speling">fine</speling>
</body>
</html>
)";

} // namespace
