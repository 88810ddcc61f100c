// The compiled halves of the Boost libraries that are used header-only.
#include <boost/json/src.hpp>
#include <boost/url/src.hpp>
