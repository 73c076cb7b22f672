#pragma once

#include <functional>

class ZRDataSource;

// How a window that stays open from one data file to the next reaches the
// data: the open data source, or the one the user then opens or creates when
// none is open; null when the user declined. The App hands down
// App::DataSource; a test may hand down its own file.
using DataSourceAccess = std::function<ZRDataSource*()>;
