// fsync in the browser. The design folder lives in memory and the page writes
// it back to IndexedDB once a save has completed. Emscripten's own fd_sync
// would write the whole folder back from inside the save, while the save's
// temporary file still exists, and so could leave that file in storage.
// Telling the page is enough: it looks at the folder at the next key wait.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync: function(fd) {
    try {
      SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      return {{{ cDefine('EBADF') }}};
    }
    Module.page.folderWritten();
    return 0;
  },
});
