# Writes the page's service worker with the site's version, a hash of every
# file it caches, so that a changed site is a new version.
#   cmake -DTEMPLATE=sw.js -DOUTPUT=site/sw.js -DFILES="a,b,..." -P WebWorker.cmake
string(REPLACE "," ";" files "${FILES}")
set(hashes "")
foreach(file IN LISTS files)
  file(SHA256 ${file} hash)
  string(APPEND hashes ${hash})
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${TEMPLATE} worker)
string(REPLACE "@VERSION@" ${version} worker "${worker}")
file(WRITE ${OUTPUT} "${worker}")
