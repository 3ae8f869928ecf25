// Resources: the library's only own source. The resource data itself comes from Qt's resource
// compiler as an object library linked into every program that uses corvanth_resources, and its
// initialiser registers it before main runs; a static library still needs one source of its own.
